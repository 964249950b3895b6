import { CareIcon } from './CareIcon';

export interface StarRatingProps {
  value: number;
  size?: number;
  label?: string;
  filledColor?: string;
  emptyColor?: string;
  total?: number;
}

/** How many stars are drawn filled: the value rounded, kept within 0 and the total. */
export function filledStars(value: number, total = 5): number {
  if (!Number.isFinite(value)) return 0;
  return Math.min(total, Math.max(0, Math.round(value)));
}

export function StarRating({ value, size = 16, label, filledColor = '#BA7517', emptyColor = '#D9D6CD', total = 5 }: StarRatingProps) {
  const filled = filledStars(value, total);
  return (
    <span className="inline-flex items-center gap-0.5" role="img" aria-label={`${filled} / ${total}`}>
      {Array.from({ length: total }, (_, i) => (
        <span key={i} data-filled={i < filled} className="inline-flex" style={{ color: i < filled ? filledColor : emptyColor }}>
          <CareIcon name="star" size={size} className="fill-current" />
        </span>
      ))}
      {label && <span className="ml-1 text-sm text-ink-secondary">{label}</span>}
    </span>
  );
}
