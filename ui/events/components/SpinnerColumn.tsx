import { useEffect, useRef, type KeyboardEvent } from 'react';

export interface SpinnerOption {
  value: number;
  label: string;
}

const ITEM_HEIGHT = 40;

/** One wheel of a spinner picker: a short scrolling column whose chosen entry sits in the middle. */
export function SpinnerColumn({
  label,
  options,
  value,
  onChange,
}: {
  label: string;
  options: readonly SpinnerOption[];
  value: number;
  onChange: (value: number) => void;
}) {
  const list = useRef<HTMLDivElement>(null);
  const index = Math.max(
    0,
    options.findIndex((option) => option.value === value),
  );

  useEffect(() => {
    const el = list.current;
    if (el) el.scrollTop = index * ITEM_HEIGHT;
  }, [index]);

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    const step = event.key === 'ArrowDown' ? 1 : event.key === 'ArrowUp' ? -1 : 0;
    if (step === 0) return;
    event.preventDefault();
    const next = options[Math.min(options.length - 1, Math.max(0, index + step))];
    if (next) onChange(next.value);
  };

  return (
    <div className="relative min-w-0 flex-1">
      <div
        aria-hidden="true"
        className="pointer-events-none absolute inset-x-1 rounded-xl bg-surface-secondary"
        style={{ top: ITEM_HEIGHT * 2, height: ITEM_HEIGHT }}
      />
      <div
        ref={list}
        role="listbox"
        aria-label={label}
        aria-activedescendant={undefined}
        tabIndex={0}
        onKeyDown={onKeyDown}
        className="relative overflow-y-auto focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary [scrollbar-width:none]"
        style={{ height: ITEM_HEIGHT * 5, paddingTop: ITEM_HEIGHT * 2, paddingBottom: ITEM_HEIGHT * 2 }}
      >
        {options.map((option) => {
          const selected = option.value === value;
          return (
            <div
              key={option.value}
              role="option"
              aria-selected={selected}
              onClick={() => onChange(option.value)}
              className={`flex cursor-pointer items-center justify-center text-base ${selected ? 'font-semibold text-ink' : 'text-ink-tertiary'}`}
              style={{ height: ITEM_HEIGHT }}
            >
              {option.label}
            </div>
          );
        })}
      </div>
    </div>
  );
}
