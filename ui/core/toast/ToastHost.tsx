import { Toaster } from 'sonner';
// The library also adds these rules as a <style> element at run time, which the page's policy
// refuses; from the stylesheet they apply all the same.
import 'sonner/dist/styles.css';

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
