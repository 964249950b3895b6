import { toast as sonner } from 'sonner';

export type ToastType = 'success' | 'error' | 'info';

export interface ToastMessage {
  type: ToastType;
  text1: string;
  text2?: string | null;
}

/**
 * The one door from this domain to the toasts, so the shared toast module can take over
 * here alone. Tests replace `notify.show`.
 */
export const notify = {
  show({ type, text1, text2 }: ToastMessage): void {
    const options = text2 ? { description: text2 } : undefined;
    if (type === 'success') sonner.success(text1, options);
    else if (type === 'error') sonner.error(text1, options);
    else sonner.info(text1, options);
  },
};
