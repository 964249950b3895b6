/**
 * Wall-clock time in an event's zone. A schedule is planned in the event's zone: the organizer
 * picks "19:00" meaning 19:00 where the event happens, whatever zone the machine is in.
 */

export interface WallTime {
  year: number;
  month: number; // 0..11
  day: number;
  hour: number;
  minute: number;
}

/** The zone schedule times are read in: the event's, or the machine's when it has none or "UTC". */
export function eventZone(timezone: string | null | undefined): string | undefined {
  if (!timezone || timezone === 'UTC') return undefined;
  try {
    new Intl.DateTimeFormat('en-US', { timeZone: timezone });
    return timezone;
  } catch {
    return undefined;
  }
}

const formatters = new Map<string, Intl.DateTimeFormat>();
function partsFormatter(zone: string | undefined): Intl.DateTimeFormat {
  const key = zone ?? '';
  let f = formatters.get(key);
  if (!f) {
    f = new Intl.DateTimeFormat('en-US', {
      timeZone: zone,
      hourCycle: 'h23',
      year: 'numeric',
      month: 'numeric',
      day: 'numeric',
      hour: 'numeric',
      minute: 'numeric',
      second: 'numeric',
    });
    formatters.set(key, f);
  }
  return f;
}

export function wallTimeOf(instant: Date, zone: string | undefined): WallTime {
  const parts: Record<string, number> = {};
  for (const p of partsFormatter(zone).formatToParts(instant)) if (p.type !== 'literal') parts[p.type] = Number(p.value);
  return { year: parts.year!, month: parts.month! - 1, day: parts.day!, hour: parts.hour! % 24, minute: parts.minute! };
}

const wallAsUtc = (w: WallTime) => Date.UTC(w.year, w.month, w.day, w.hour, w.minute);

/** How far the zone's wall clock is ahead of UTC at that instant, in ms. */
function offsetAt(instantMs: number, zone: string | undefined): number {
  const w = wallTimeOf(new Date(instantMs), zone);
  const seconds = new Date(instantMs).getUTCSeconds() * 1000 + new Date(instantMs).getUTCMilliseconds();
  return wallAsUtc(w) + seconds - instantMs;
}

/**
 * The instant at which the zone's clock shows the wall time. A time skipped by a clock change
 * moves forward by the gap (02:30 on a spring-forward night reads 03:30); a time shown twice
 * takes its first occurrence.
 */
export function instantOf(wall: WallTime, zone: string | undefined): Date {
  const guess = wallAsUtc(wall);
  // The zone's offsets a day either side cover both sides of any clock change near this time.
  const before = offsetAt(guess - 86_400_000, zone);
  const after = offsetAt(guess + 86_400_000, zone);
  const shows = (instant: number) => wallAsUtc(wallTimeOf(new Date(instant), zone)) === guess;
  const valid = [guess - before, guess - after].filter(shows);
  if (valid.length > 0) return new Date(Math.min(...valid));
  return new Date(guess - before);
}

/** The next full hour on the zone's clock after `now`. */
export function nextFullHourIn(now: Date, zone: string | undefined): Date {
  const w = wallTimeOf(now, zone);
  return new Date(instantOf({ ...w, minute: 0 }, zone).getTime() + 3_600_000);
}

/**
 * The spinner pickers work on the machine's calendar. They are handed a local date whose fields
 * read as the zone's wall time, and what they return is read back the same way.
 */
export function wallAsLocalDate(w: WallTime): Date {
  return new Date(w.year, w.month, w.day, w.hour, w.minute, 0, 0);
}
export function wallOfLocalDate(d: Date): WallTime {
  return { year: d.getFullYear(), month: d.getMonth(), day: d.getDate(), hour: d.getHours(), minute: d.getMinutes() };
}
