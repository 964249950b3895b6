import { useEffect, useRef, type KeyboardEvent } from 'react';
import { indexAtScroll } from './spinnerScroll';

export interface SpinnerOption {
  value: number;
  label: string;
}

const ITEM_HEIGHT = 40;
/**
 * How long a column must rest before its middle entry counts as chosen. Chromium 102 has no
 * `scrollend` event, and a wheel or a drag sends many scroll events on its way.
 */
const SETTLE_MS = 120;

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
  // The settle timer reads these after the render that armed it.
  const latest = useRef({ options, value, onChange });
  useEffect(() => {
    latest.current = { options, value, onChange };
  });
  const settleTimer = useRef<number | undefined>(undefined);
  useEffect(() => () => window.clearTimeout(settleTimer.current), []);

  useEffect(() => {
    const el = list.current;
    if (el) el.scrollTop = index * ITEM_HEIGHT;
  }, [index]);

  // The value follows the scroll: whatever rests in the middle band is chosen, so a wheel or a
  // drag never leaves the old value selected under a different entry.
  const settle = () => {
    const el = list.current;
    const { options: current, value: chosen, onChange: report } = latest.current;
    if (!el) return;
    const at = indexAtScroll(el.scrollTop, ITEM_HEIGHT, current.length);
    const option = current[at];
    if (!option) return;
    if (el.scrollTop !== at * ITEM_HEIGHT) el.scrollTop = at * ITEM_HEIGHT;
    if (option.value !== chosen) report(option.value);
  };
  const onScroll = () => {
    window.clearTimeout(settleTimer.current);
    settleTimer.current = window.setTimeout(settle, SETTLE_MS);
  };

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
        tabIndex={0}
        onKeyDown={onKeyDown}
        onScroll={onScroll}
        className="relative snap-y snap-mandatory overflow-y-auto overscroll-contain focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary [scrollbar-width:none]"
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
              className={`flex cursor-pointer snap-center items-center justify-center text-base ${selected ? 'font-semibold text-ink' : 'text-ink-tertiary'}`}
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
