import type { ReactNode } from 'react';
import { EventIcon } from './EventIcon';

const KEPT_END = 16;

/**
 * Splits a link so that only its middle gives way when the box is too narrow: the start may be
 * cut with an ellipsis, the last characters always stay.
 */
export function splitForMiddleEllipsis(text: string, keptEnd = KEPT_END): [string, string] {
  if (text.length <= keptEnd * 2) return [text, ''];
  return [text.slice(0, text.length - keptEnd), text.slice(text.length - keptEnd)];
}

export function LinkBox({ text, copyLabel, onCopy, children }: { text: string; copyLabel: string; onCopy: () => void; children?: ReactNode }) {
  const [head, tail] = splitForMiddleEllipsis(text);
  return (
    <div className="flex items-center gap-2 rounded-2xl border border-line bg-surface-secondary py-1.5 pl-4 pr-1.5">
      <span className="flex min-w-0 flex-1 text-sm text-ink" title={text} data-link={text}>
        <span className="truncate">{head}</span>
        {tail !== '' && <span className="shrink-0 whitespace-pre">{tail}</span>}
      </span>
      <button
        type="button"
        aria-label={copyLabel}
        onClick={onCopy}
        className="flex h-9 w-9 shrink-0 items-center justify-center rounded-xl text-ink-secondary hover:bg-line hover:text-ink focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary"
      >
        <EventIcon name="copy" size={18} />
      </button>
      {children}
    </div>
  );
}
