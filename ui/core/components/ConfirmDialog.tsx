import { useCallback, useId, useRef, useState, type ReactElement } from 'react';
import { ModalShell } from './ModalShell';
import { Spinner } from './Spinner';

export type ConfirmButtonStyle = 'cancel' | 'destructive' | 'default';

export interface ConfirmButton {
  text: string;
  style?: ConfirmButtonStyle;
  onPress?: () => void;
  /**
   * The button's action is under way: a spinner in place of the text, and no presses. A screen
   * shows this by asking again from the action with the same buttons, this one busy.
   */
  busy?: boolean;
}

export interface ConfirmRequest {
  title: string;
  message?: string | null;
  buttons: readonly ConfirmButton[];
}

export interface ConfirmDialogProps {
  /** The dialog to show; null shows nothing. */
  request: ConfirmRequest | null;
  /** Called whenever the dialog closes: by a button (before its action), Escape or the backdrop. */
  onClose: () => void;
}

const BUTTON_STYLES: Record<ConfirmButtonStyle, string> = {
  cancel: 'bg-surface-secondary text-ink',
  destructive: 'bg-danger text-white',
  default: 'bg-primary text-white',
};

/**
 * A modal question over the window. A button closes it and then runs its action; closing it
 * any other way runs nothing.
 */
export function ConfirmDialog({ request, onClose }: ConfirmDialogProps) {
  if (!request) return null;
  return <Dialog request={request} onClose={onClose} />;
}

function Dialog({ request, onClose }: { request: ConfirmRequest; onClose: () => void }) {
  const firstButton = useRef<HTMLButtonElement>(null);
  const titleId = useId();
  const messageId = useId();

  // A safe choice takes the focus first, so Enter right away never deletes anything.
  const focusIndex = Math.max(0, request.buttons.findIndex((b) => b.style === 'cancel'));

  return (
    <ModalShell
      onClose={onClose}
      placement="center"
      role="alertdialog"
      labelledBy={titleId}
      describedBy={request.message ? messageId : undefined}
      initialFocus={firstButton}
      className="max-w-[400px] p-6"
    >
      <h2 id={titleId} className="text-lg font-semibold text-ink">
        {request.title}
      </h2>
      {request.message && (
        <p id={messageId} className="mt-2 whitespace-pre-line text-sm text-ink-secondary">
          {request.message}
        </p>
      )}
      <div className="mt-6 flex flex-wrap justify-end gap-2">
        {request.buttons.map((button, index) => (
          <button
            key={`${index}-${button.text}`}
            ref={index === focusIndex ? firstButton : undefined}
            type="button"
            disabled={button.busy}
            aria-busy={button.busy || undefined}
            onClick={() => {
              onClose();
              button.onPress?.();
            }}
            className={`relative h-11 rounded-xl px-5 text-sm font-semibold disabled:opacity-60 focus-visible:outline focus-visible:outline-2 focus-visible:outline-offset-2 focus-visible:outline-primary ${
              BUTTON_STYLES[button.style ?? 'default']
            }`}
          >
            <span className={button.busy ? 'invisible' : undefined}>{button.text}</span>
            {button.busy && (
              <span className="absolute inset-0 flex items-center justify-center">
                <Spinner tone={button.style === 'cancel' ? 'primary' : 'light'} />
              </span>
            )}
          </button>
        ))}
      </div>
    </ModalShell>
  );
}

/**
 * A screen's confirmation: call `confirm` with a request and render `dialog` once. An action that
 * keeps the dialog up while it runs asks again with its button busy and calls `close` when done.
 */
export function useConfirmDialog(): { confirm: (request: ConfirmRequest) => void; close: () => void; dialog: ReactElement } {
  const [request, setRequest] = useState<ConfirmRequest | null>(null);
  const confirm = useCallback((next: ConfirmRequest) => setRequest(next), []);
  const close = useCallback(() => setRequest(null), []);
  return { confirm, close, dialog: <ConfirmDialog request={request} onClose={close} /> };
}
