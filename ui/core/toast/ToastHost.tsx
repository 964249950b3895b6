import { Toaster } from 'sonner';

/** The one place toasts appear; mounted once in the root layout, with the library's placement and timing. */
export function ToastHost() {
  return <Toaster richColors closeButton={false} />;
}

export default ToastHost;
