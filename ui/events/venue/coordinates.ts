/** Which coordinate an input holds; each has its own range. */
export type Axis = 'lat' | 'lng';

const LIMIT: Record<Axis, number> = { lat: 90, lng: 180 };

export type CoordinateProblem = 'format' | 'range';

export interface CoordinateReading {
  /** The text the input keeps showing: what was typed without letters and other stray characters. */
  shown: string;
  /** The number to store; null while the text is empty, unfinished or refused. */
  value: number | null;
  /** Why a finished-looking text was refused; null when it was not. */
  problem: CoordinateProblem | null;
}

/**
 * Reads a typed latitude or longitude. A comma is a decimal separator ("44,5" is 44.5), never
 * dropped: dropping it would turn 44,5 into 445. Text with two separators, a minus sign
 * inside the number, or a value outside the axis's range is refused rather than guessed at.
 */
export function readCoordinate(typed: string, axis: Axis): CoordinateReading {
  const shown = typed.replace(/[^0-9.,-]/g, '');
  const normalised = shown.replace(/,/g, '.');
  if (normalised === '' || normalised === '-' || normalised === '.' || normalised === '-.') {
    return { shown, value: null, problem: null };
  }
  if (!/^-?\d*\.?\d*$/.test(normalised)) return { shown, value: null, problem: 'format' };
  const value = Number(normalised);
  if (!Number.isFinite(value)) return { shown, value: null, problem: 'format' };
  if (Math.abs(value) > LIMIT[axis]) return { shown, value: null, problem: 'range' };
  return { shown, value, problem: null };
}

/** Six decimals (about 10 cm): what the map reports and what is stored. */
export function roundCoordinate(value: number): number {
  return Math.round(value * 1e6) / 1e6;
}

/** The text an input shows for a stored number. */
export function coordinateText(value: number | null): string {
  return value === null ? '' : String(value);
}
