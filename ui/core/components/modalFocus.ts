import { useEffect, useRef, type KeyboardEvent, type RefObject } from 'react';

const FOCUSABLE =
  'a[href], button:not([disabled]), input:not([disabled]), textarea:not([disabled]), select:not([disabled]), [tabindex]:not([tabindex="-1"])';

function focusables(container: HTMLElement): HTMLElement[] {
  return Array.from(container.querySelectorAll<HTMLElement>(FOCUSABLE)).filter((el) => !el.hasAttribute('hidden'));
}

/**
 * Focus rules of a modal: while open, focus starts inside (on `initial` when given) and Tab
 * cycles within it; Escape calls `onClose`; when it closes, focus returns where it was.
 * Returns the key handler to put on the modal's outermost element.
 */
export function useModalFocus(
  container: RefObject<HTMLElement | null>,
  open: boolean,
  onClose: () => void,
  initial?: RefObject<HTMLElement | null>,
): (event: KeyboardEvent<HTMLElement>) => void {
  const onCloseRef = useRef(onClose);
  useEffect(() => {
    onCloseRef.current = onClose;
  });

  useEffect(() => {
    if (!open) return undefined;
    const previous = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    const box = container.current;
    const target = initial?.current ?? (box ? (focusables(box)[0] ?? box) : null);
    target?.focus();
    // A control that loses the focus by being disabled or removed (a button turning into a
    // spinner) would drop it to the body, outside the trap: the panel takes it back instead.
    // Focus on another modal opened from this one is left alone.
    const observer = new MutationObserver(() => {
      const active = document.activeElement;
      if (!box) return;
      const dropped = !active || active === document.body || !active.isConnected;
      const dead = active instanceof HTMLElement && active !== box && box.contains(active) && (active.matches(':disabled') || active.closest('[hidden]') !== null);
      if (dropped || dead) box.focus();
    });
    if (box) observer.observe(box, { subtree: true, childList: true, attributes: true, attributeFilter: ['disabled', 'hidden'] });
    return () => {
      observer.disconnect();
      if (previous && previous.isConnected) previous.focus();
    };
  }, [open, container, initial]);

  return (event) => {
    if (event.key === 'Escape') {
      event.stopPropagation();
      event.preventDefault();
      onCloseRef.current();
      return;
    }
    if (event.key !== 'Tab') return;
    const box = container.current;
    if (!box) return;
    const items = focusables(box);
    if (items.length === 0) {
      event.preventDefault();
      return;
    }
    const first = items[0]!;
    const last = items[items.length - 1]!;
    // From the panel itself, or a control that is no stop any more, the browser's next stop
    // could lie outside: the ends of the panel's own list are used instead.
    const at = document.activeElement instanceof HTMLElement ? items.indexOf(document.activeElement) : -1;
    if (event.shiftKey && at <= 0) {
      event.preventDefault();
      last.focus();
    } else if (!event.shiftKey && (at === -1 || at === items.length - 1)) {
      event.preventDefault();
      first.focus();
    }
  };
}
