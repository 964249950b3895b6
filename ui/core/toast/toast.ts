import { toast as sonner } from 'sonner';

export type ToastType = 'success' | 'error' | 'info';

export interface ToastMessage {
  type: ToastType;
  /** The title line. */
  text1: string;
  /** An optional second line. */
  text2?: string | null;
}

/** Shows a short message at the edge of the window that hides by itself. */
function show({ type, text1, text2 }: ToastMessage): void {
  const options = text2 ? { description: text2 } : undefined;
  if (type === 'success') sonner.success(text1, options);
  else if (type === 'error') sonner.error(text1, options);
  else sonner.info(text1, options);
}

export const toast = { show };
