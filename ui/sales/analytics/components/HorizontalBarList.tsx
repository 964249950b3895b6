import { barLooks, REMAINDER_COLOR, type BarItem } from './barList';

/** Labelled bars of one colour; the remainder bucket is drawn grey. */
export function HorizontalBarList({ items, color }: { items: readonly BarItem[]; color: string }) {
  if (items.length === 0) return null;
  const looks = barLooks(items.map((i) => i.value));
  return (
    <ul className="flex flex-col gap-3 rounded-2xl bg-surface-secondary p-4">
      {items.map((item, index) => {
        const look = looks[index]!;
        return (
          <li key={`${item.label}-${index}`} className="flex flex-col gap-1.5">
            <div className="flex items-baseline justify-between gap-3 text-sm">
              <span className="max-w-[70%] truncate text-ink">{item.label}</span>
              <span className="whitespace-nowrap font-semibold text-ink">{item.display}</span>
            </div>
            <div className="h-2 w-full rounded-full bg-line" aria-hidden="true">
              <div
                className="h-2 rounded-full"
                data-bar-width={look.widthPct}
                style={{ width: `${look.widthPct}%`, opacity: look.opacity, backgroundColor: item.isRemainder ? REMAINDER_COLOR : color }}
              />
            </div>
          </li>
        );
      })}
    </ul>
  );
}
