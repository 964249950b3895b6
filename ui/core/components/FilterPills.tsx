export interface FilterPillOption<Id extends string | number = string> {
  id: Id;
  label: string;
  count?: number | null;
}

export interface FilterPillsProps<Id extends string | number> {
  value: Id;
  options: readonly FilterPillOption<Id>[];
  onChange: (id: Id) => void;
  /** Names the row for assistive technology. */
  label?: string;
}

/** A horizontally scrolling row of pills; the one whose id equals `value` is the active filter. */
export function FilterPills<Id extends string | number>({ value, options, onChange, label }: FilterPillsProps<Id>) {
  return (
    <div role="group" aria-label={label} className="scrollbar-none flex gap-2 overflow-x-auto py-1 pl-6">
      {options.map((option) => {
        const active = option.id === value;
        return (
          <button
            key={String(option.id)}
            type="button"
            aria-pressed={active}
            onClick={() => onChange(option.id)}
            className={`shrink-0 whitespace-nowrap rounded-full px-4 py-2 text-sm focus-visible:outline focus-visible:outline-2 focus-visible:outline-offset-2 focus-visible:outline-primary ${
              active ? 'bg-black font-semibold text-white' : 'bg-surface-secondary text-ink hover:bg-line'
            }`}
          >
            {typeof option.count === 'number' ? `${option.label} ${option.count}` : option.label}
          </button>
        );
      })}
      {/* The end padding of a scrolling row is dropped by the engine; this keeps the last pill clear of the edge. */}
      <span aria-hidden="true" className="w-4 shrink-0" />
    </div>
  );
}
