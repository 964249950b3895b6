export { toast, type ToastMessage, type ToastType } from './toast';
export { ToastHost } from './ToastHost';
