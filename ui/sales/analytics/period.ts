/**
 * Periods of the analytics screens: local calendar days written "YYYY-MM-DD". Days are counted
 * on the calendar, never as 24-hour steps, so a period over a daylight-saving change or a month
 * end still holds exactly its number of days.
 */

export type PeriodPreset = '7d' | '30d' | '90d';
export const PERIOD_PRESETS: readonly PeriodPreset[] = ['7d', '30d', '90d'];
export const DEFAULT_PRESET: PeriodPreset = '7d';

export interface DateRange {
  start_date: string;
  end_date: string;
  days: number;
}

const pad = (n: number) => String(n).padStart(2, '0');

/** The local calendar date of an instant. */
export function localDateText(date: Date): string {
  return `${date.getFullYear()}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}`;
}

/** Local midnight of a "YYYY-MM-DD" day; null for a text that is not a real date. */
export function parseDay(text: string): Date | null {
  const match = /^(\d{4})-(\d{2})-(\d{2})$/.exec(text);
  if (!match) return null;
  const [y, m, d] = [Number(match[1]), Number(match[2]), Number(match[3])];
  const date = new Date(y, m - 1, d);
  return date.getFullYear() === y && date.getMonth() === m - 1 && date.getDate() === d ? date : null;
}

/** The day `offset` calendar days after (or before) `day`. */
export function addDays(day: string, offset: number): string {
  const date = parseDay(day);
  if (!date) throw new RangeError(`not a calendar day: ${day}`);
  return localDateText(new Date(date.getFullYear(), date.getMonth(), date.getDate() + offset));
}

/** Calendar days from `from` to `to`; 0 for the same day. */
export function daysBetween(from: string, to: string): number {
  const a = parseDay(from);
  const b = parseDay(to);
  if (!a || !b) return 0;
  // Noon-to-noon in UTC terms keeps a daylight-saving hour from tipping the rounding.
  return Math.round((Date.UTC(b.getFullYear(), b.getMonth(), b.getDate()) - Date.UTC(a.getFullYear(), a.getMonth(), a.getDate())) / 86_400_000);
}

export function presetDays(preset: string): number {
  return preset === '7d' ? 7 : preset === '30d' ? 30 : 90;
}

/** The preset's days ending today (local calendar). */
export function rangeForPreset(preset: string, now: Date = new Date()): DateRange {
  const days = presetDays(preset);
  const end = localDateText(now);
  return { start_date: addDays(end, -(days - 1)), end_date: end, days };
}

/** The same number of days, ending the day before the range starts. */
export function previousRange(range: DateRange): DateRange {
  return { start_date: addDays(range.start_date, -range.days), end_date: addDays(range.start_date, -1), days: range.days };
}

/** Change in percent; null when it cannot be told (no figures, or growth from nothing). */
export function calcDeltaPercent(current: unknown, previous: unknown): number | null {
  if (typeof current !== 'number' || typeof previous !== 'number') return null;
  if (!Number.isFinite(current) || !Number.isFinite(previous)) return null;
  if (previous === 0) return current === 0 ? 0 : null;
  return ((current - previous) / Math.abs(previous)) * 100;
}

export interface DeltaView {
  direction: 'up' | 'down' | 'neutral';
  /** The absolute change, whole percent. */
  value: number;
}

export function deltaView(current: unknown, previous: unknown): DeltaView | null {
  const pct = calcDeltaPercent(current, previous);
  if (pct === null) return null;
  return { direction: pct > 0 ? 'up' : pct < 0 ? 'down' : 'neutral', value: Math.round(Math.abs(pct)) };
}

export interface DayValue {
  date: string;
  value: number;
}

/** One value per day from start to end inclusive; days the answer left out are 0. */
export function fillDays(startDate: string, endDate: string, entries: readonly { date: string; revenue: number }[]): DayValue[] {
  const byDate = new Map(entries.map((e) => [e.date, e.revenue]));
  const count = daysBetween(startDate, endDate) + 1;
  const days: DayValue[] = [];
  for (let i = 0; i < count; i += 1) {
    const date = addDays(startDate, i);
    days.push({ date, value: byDate.get(date) ?? 0 });
  }
  return days;
}

/** Day offsets of the six date labels under a chart of more than a week. */
export function labelOffsets(days: number): number[] {
  if (days <= 1) return [0];
  return [0, 1, 2, 3, 4, 5].map((k) => Math.round((k * (days - 1)) / 5));
}

const WEEKDAYS = ['sun', 'mon', 'tue', 'wed', 'thu', 'fri', 'sat'] as const;
export type WeekdayKey = (typeof WEEKDAYS)[number];

/** The weekday key of a calendar day. */
export function weekdayKey(day: string): WeekdayKey {
  const date = parseDay(day);
  return WEEKDAYS[date ? date.getDay() : 0]!;
}
