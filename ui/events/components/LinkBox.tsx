import { EventIcon } from './EventIcon';

/** Keeps both ends of a long link readable: the middle gives way first. */
export function middleEllipsis(text: string, max = 48): string {
  if (text.length <= max) return text;
  const keep = max - 1;
  const head = Math.ceil(keep / 2);
  return `${text.slice(0, head)}…${text.slice(text.length - (keep - head))}`;
}

export function LinkBox({ text, copyLabel, onCopy, children }: { text: string; copyLabel: string; onCopy: () => void; children?: React.ReactNode }) {
  return (
    <div className="flex items-center gap-2 rounded-2xl border border-line bg-surface-secondary py-1.5 pl-4 pr-1.5">
      <span className="min-w-0 flex-1 truncate text-sm text-ink" title={text} data-link={text}>
        {middleEllipsis(text)}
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
