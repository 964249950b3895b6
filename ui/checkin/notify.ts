import { toast, type ToastMessage } from '../core/toast/toast';

export type { ToastMessage, ToastType } from '../core/toast/toast';

/** The one door from this domain to the toasts. Tests replace `notify.show`. */
export const notify = {
  show(message: ToastMessage): void {
    toast.show(message);
  },
};
