export interface BarItem {
  label: string;
  value: number;
  display: string;
  isRemainder?: boolean;
}

export interface BarLook {
  widthPct: number;
  opacity: number;
}

/** Bar widths against the largest value; a list of zeros gets short faint bars instead of none. */
export function barLooks(values: readonly number[]): BarLook[] {
  if (values.every((v) => v === 0)) return values.map(() => ({ widthPct: 10, opacity: 0.4 }));
  const max = Math.max(1, ...values);
  return values.map((v) => ({ widthPct: Math.max(2, Math.round((100 * v) / max)), opacity: 1 }));
}

/** A funnel bar's width: at least 2 % so an empty step still shows where it stands. */
export function funnelBarPct(count: number, max: number): number {
  return Math.round(100 * Math.max(0.02, count / Math.max(1, max)));
}

export const REMAINDER_COLOR = '#B4B2A9';
