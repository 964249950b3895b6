import { useId } from 'react';

export interface SegmentedOption<T extends string> {
  value: T;
  label: string;
}

export interface SegmentedSelectProps<T extends string> {
  label?: string;
  description?: string;
  options: readonly SegmentedOption<T>[];
  value: T;
  onChange: (value: T) => void;
  disabled?: boolean;
}

/** A row of equally wide buttons, one of them chosen; each announces whether it is the chosen one. */
export function SegmentedSelect<T extends string>({ label, description, options, value, onChange, disabled }: SegmentedSelectProps<T>) {
  const id = useId();
  return (
    <div className="flex flex-col gap-1.5">
      {label && (
        <span id={id} className="text-sm text-ink-secondary">
          {label}
        </span>
      )}
      <div role="group" aria-labelledby={label ? id : undefined} className="flex gap-2">
        {options.map((option) => {
          const selected = option.value === value;
          return (
            <button
              key={option.value}
              type="button"
              aria-pressed={selected}
              disabled={disabled}
              onClick={() => onChange(option.value)}
              className={`h-11 min-w-0 flex-1 truncate rounded-xl border px-2 text-sm font-medium focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary disabled:opacity-60 ${
                selected ? 'border-primary bg-primary/10 text-primary' : 'border-line bg-surface text-ink'
              }`}
            >
              {option.label}
            </button>
          );
        })}
      </div>
      {description && <p className="text-xs text-ink-secondary">{description}</p>}
    </div>
  );
}
