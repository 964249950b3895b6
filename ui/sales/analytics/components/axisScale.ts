const NICE_FACTORS = [1, 2, 2.5, 5, 10] as const;
const MAX_INTERVALS = 4;

/**
 * Ticks of a value axis that starts at 0: a round step (1, 2, 2.5 or 5 times a power of ten)
 * and at most four intervals, the last tick at or above the highest value, so the labels read
 * "€500, €1K, €1.5K" rather than thirds of the maximum.
 */
export function valueAxisTicks(max: number): number[] {
  const top = Number.isFinite(max) && max > 0 ? max : 1;
  const rough = top / MAX_INTERVALS;
  const power = 10 ** Math.floor(Math.log10(rough));
  const step = NICE_FACTORS.map((f) => f * power).find((s) => s >= rough) ?? 10 * power;
  const count = Math.max(1, Math.ceil(top / step - 1e-9));
  return Array.from({ length: count + 1 }, (_, i) => Number((i * step).toPrecision(12)));
}
