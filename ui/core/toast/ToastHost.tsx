import { Toaster } from 'sonner';

/**
 * The one place toasts appear; mounted once in the root layout. They keep to the top edge:
 * the bottom is where sheets keep their buttons and the scanner its mode switch, and a toast
 * there hides what must be pressed next. The place never changes while toasts show, since
 * moving them would start their timers over.
 */
export function ToastHost() {
  return <Toaster richColors closeButton={false} position="top-right" />;
}

export default ToastHost;
