import { useLayoutEffect, useRef, type CSSProperties, type KeyboardEvent, type ReactNode, type RefObject } from 'react';
import { createPortal } from 'react-dom';
import './components.css';
import { useModalFocus } from './modalFocus';
import { lockScroll, scrollTargets } from './scrollLock';

/**
 * Where the panel sits: a sheet along the bottom edge, a dialog in the middle, or a sheet on a
 * narrow window that becomes a dialog on a wide one.
 */
export type ModalPlacement = 'bottom' | 'center' | 'responsive';

export interface ModalShellProps {
  onClose: () => void;
  placement?: ModalPlacement;
  role?: 'dialog' | 'alertdialog';
  /** The id of the element that names the panel; or `label` when no visible title names it. */
  labelledBy?: string;
  label?: string;
  describedBy?: string;
  /** What takes the focus on opening; the first focusable element inside otherwise. */
  initialFocus?: RefObject<HTMLElement | null>;
  /** Runs before the shell's own keys; preventing the default skips them. */
  onKeyDown?: (event: KeyboardEvent<HTMLElement>) => void;
  /** Classes of the panel: its width, padding and inner layout. */
  className?: string;
  style?: CSSProperties;
  /** Extra attributes of the panel, such as a data- marker for tests. */
  panelAttributes?: Record<`data-${string}`, string>;
  children: ReactNode;
}

const OUTER: Record<ModalPlacement, string> = {
  bottom: 'flex-col justify-end',
  center: 'items-center justify-center p-6',
  responsive: 'items-end justify-center desktop:items-center desktop:p-6',
};

const PANEL: Record<ModalPlacement, string> = {
  bottom: 'zentia-sheet mx-auto w-full rounded-t-3xl',
  center: 'w-full rounded-2xl',
  responsive: 'w-full rounded-t-3xl desktop:rounded-3xl',
};

/**
 * The frame every modal of the app is drawn in: rendered over the whole window, a backdrop that
 * closes it, Tab kept inside, Escape closes it, the page behind kept from scrolling, and the
 * focus back on the opener afterwards. Mount it only while it is open.
 */
export function ModalShell({
  onClose,
  placement = 'bottom',
  role = 'dialog',
  labelledBy,
  label,
  describedBy,
  initialFocus,
  onKeyDown,
  className,
  style,
  panelAttributes,
  children,
}: ModalShellProps) {
  const panel = useRef<HTMLDivElement>(null);
  // Before the focus moves in: the opener still has it and shows which page to hold still.
  useLayoutEffect(() => lockScroll(scrollTargets(document.activeElement)), []);
  const onModalKeys = useModalFocus(panel, true, onClose, initialFocus);
  const keys = (event: KeyboardEvent<HTMLElement>) => {
    onKeyDown?.(event);
    if (!event.defaultPrevented) onModalKeys(event);
  };

  return createPortal(
    <div className={`fixed inset-0 z-50 flex ${OUTER[placement]}`} onKeyDown={keys}>
      <div data-testid="modal-backdrop" aria-hidden="true" className="absolute inset-0 bg-black/40" onClick={onClose} />
      <div
        ref={panel}
        role={role}
        aria-modal="true"
        aria-labelledby={labelledBy}
        aria-label={labelledBy ? undefined : label}
        aria-describedby={describedBy}
        tabIndex={-1}
        className={`relative bg-surface shadow-xl focus:outline-none ${PANEL[placement]} ${className ?? ''}`}
        style={style}
        {...panelAttributes}
      >
        {children}
      </div>
    </div>,
    document.body,
  );
}
