import { PaymentIcon, type PaymentIconName } from './PaymentIcon';

export interface Segment<T extends string> {
  value: T;
  label: string;
  icon?: PaymentIconName;
}

/** A row of tabs that switch the screen's section; arrow keys move between them. */
export function Segments<T extends string>({ segments, value, onChange, label }: { segments: readonly Segment<T>[]; value: T; onChange: (value: T) => void; label: string }) {
  const move = (step: number) => {
    const index = segments.findIndex((s) => s.value === value);
    const next = segments[(index + step + segments.length) % segments.length];
    if (next) onChange(next.value);
  };
  return (
    <div
      role="tablist"
      aria-label={label}
      className="flex gap-1 rounded-2xl bg-surface-secondary p-1"
      onKeyDown={(e) => {
        if (e.key === 'ArrowRight') move(1);
        else if (e.key === 'ArrowLeft') move(-1);
      }}
    >
      {segments.map((segment) => {
        const selected = segment.value === value;
        return (
          <button
            key={segment.value}
            type="button"
            role="tab"
            aria-selected={selected}
            tabIndex={selected ? 0 : -1}
            onClick={() => onChange(segment.value)}
            className={`flex h-10 min-w-0 flex-1 items-center justify-center gap-1.5 truncate rounded-xl text-sm font-semibold focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary ${
              selected ? 'bg-surface text-ink shadow-sm' : 'text-ink-secondary'
            }`}
          >
            {segment.icon && <PaymentIcon name={segment.icon} size={16} />}
            {segment.label}
          </button>
        );
      })}
    </div>
  );
}
