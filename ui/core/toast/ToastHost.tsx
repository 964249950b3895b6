import { Toaster } from 'sonner';
import { useToastPosition } from './placement';

/** The one place toasts appear; mounted once in the root layout. Open modals push them to the top. */
export function ToastHost() {
  return <Toaster richColors closeButton={false} position={useToastPosition()} />;
}

export default ToastHost;
