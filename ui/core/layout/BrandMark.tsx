export interface BrandMarkProps {
  size?: number;
  withWordmark?: boolean;
  className?: string;
}

/** The product's emblem and, by default, its name beside it; one image to assistive technology. */
export function BrandMark({ size = 40, withWordmark = true, className }: BrandMarkProps) {
  return (
    <div
      role="img"
      aria-label="Zentia"
      className={`inline-flex items-center ${className ?? ''}`}
      style={{ gap: Math.max(8, 0.2 * size) }}
    >
      <svg width={size} height={size} viewBox="0 0 40 40" aria-hidden="true" focusable="false">
        <rect width="40" height="40" rx="11" fill="#185FA5" />
        <path d="M12 12.5h16L13.5 27.5H28" fill="none" stroke="#fff" strokeWidth="3.6" strokeLinecap="round" strokeLinejoin="round" />
        <circle cx="29" cy="11.5" r="2.4" fill="#F2B84B" />
      </svg>
      {withWordmark && (
        <span aria-hidden="true" className="font-bold tracking-tight text-ink" style={{ fontSize: 0.55 * size, lineHeight: 1 }}>
          Zentia
        </span>
      )}
    </div>
  );
}
