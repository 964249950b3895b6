import { useSyncExternalStore } from 'react';

/**
 * Toasts sit at the bottom edge, where sheets keep their buttons: a toast over "Continue" or
 * "Undo check-in" hides the one thing the door staff must press. While any modal is open the
 * toasts move to the top edge. Kept apart from the toast library so modals do not load it.
 */
let openModals = 0;
const listeners = new Set<() => void>();

function notify() {
  for (const listener of [...listeners]) listener();
}

/** Marks a modal as open until the returned function is called (once). */
export function holdToastsAway(): () => void {
  openModals += 1;
  notify();
  let released = false;
  return () => {
    if (released) return;
    released = true;
    openModals -= 1;
    notify();
  };
}

const subscribe = (listener: () => void) => {
  listeners.add(listener);
  return () => void listeners.delete(listener);
};
const anyModalOpen = () => openModals > 0;

export type ToastPosition = 'bottom-right' | 'top-right';

export const toastPositionFor = (modalOpen: boolean): ToastPosition => (modalOpen ? 'top-right' : 'bottom-right');

export function useToastPosition(): ToastPosition {
  return toastPositionFor(useSyncExternalStore(subscribe, anyModalOpen, anyModalOpen));
}
