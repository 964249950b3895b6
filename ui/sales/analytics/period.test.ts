import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import {
  addDays,
  calcDeltaPercent,
  deltaView,
  fillDays,
  labelOffsets,
  previousRange,
  rangeForPreset,
  weekdayKey,
} from './period';

// The zone is read by the date functions at each call; every case names the zone it needs.
const originalZone = process.env.TZ;
function inZone(zone: string) {
  process.env.TZ = zone;
}
beforeEach(() => inZone('UTC'));
afterEach(() => {
  process.env.TZ = originalZone;
});

describe('rangeForPreset and previousRange', () => {
  it.each([
    ['7 days in UTC', 'UTC', '2025-06-15T12:00:00Z', '7d', '2025-06-09', '2025-06-15', '2025-06-02', '2025-06-08'],
    ['30 days over a month end', 'UTC', '2025-03-01T08:00:00Z', '30d', '2025-01-31', '2025-03-01', '2025-01-01', '2025-01-30'],
    ['30 days over a leap day', 'UTC', '2024-03-01T08:00:00Z', '30d', '2024-02-01', '2024-03-01', '2024-01-02', '2024-01-31'],
    ['90 days over a year end', 'UTC', '2025-01-15T08:00:00Z', '90d', '2024-10-18', '2025-01-15', '2024-07-20', '2024-10-17'],
    ['an unknown preset counts as 90 days', 'UTC', '2025-01-15T08:00:00Z', '1y', '2024-10-18', '2025-01-15', '2024-07-20', '2024-10-17'],
    // Already the next day east of UTC, still the previous day west of it.
    ['today is the local date ahead of UTC', 'Pacific/Auckland', '2025-06-14T13:30:00Z', '7d', '2025-06-09', '2025-06-15', '2025-06-02', '2025-06-08'],
    ['today is the local date behind UTC', 'America/Los_Angeles', '2025-06-16T05:00:00Z', '7d', '2025-06-09', '2025-06-15', '2025-06-02', '2025-06-08'],
    // The spring-forward day is 23 hours long; the range still holds seven calendar days.
    ['a week over the spring clock change', 'America/New_York', '2025-03-12T15:00:00Z', '7d', '2025-03-06', '2025-03-12', '2025-02-27', '2025-03-05'],
    ['a week over the autumn clock change', 'Europe/Belgrade', '2025-10-28T10:00:00Z', '7d', '2025-10-22', '2025-10-28', '2025-10-15', '2025-10-21'],
  ])('%s', (_case, zone, now, preset, start, end, prevStart, prevEnd) => {
    inZone(zone);
    const range = rangeForPreset(preset, new Date(now));
    expect(range).toEqual({ start_date: start, end_date: end, days: preset === '7d' ? 7 : preset === '30d' ? 30 : 90 });
    expect(previousRange(range)).toEqual({ start_date: prevStart, end_date: prevEnd, days: range.days });
  });

  it('counts calendar days, not 24-hour steps, across a clock change', () => {
    inZone('America/New_York');
    expect(addDays('2025-03-08', 1)).toBe('2025-03-09');
    expect(addDays('2025-03-09', 1)).toBe('2025-03-10');
    expect(addDays('2025-11-02', -1)).toBe('2025-11-01');
  });
});

describe('calcDeltaPercent', () => {
  it.each([
    ['both zero is flat', 0, 0, 0],
    ['growth from zero cannot be told', 100, 0, null],
    ['a fall to a quarter', 50, 200, -75],
    ['a doubling', 200, 100, 100],
    ['from a negative previous figure', 50, -100, 150],
    ['no current figure', undefined, 100, null],
    ['not a finite number', Number.NaN, 100, null],
    ['infinite previous', 10, Number.POSITIVE_INFINITY, null],
  ])('%s', (_case, current, previous, expected) => {
    expect(calcDeltaPercent(current, previous)).toBe(expected);
  });

  it.each([
    ['flat', 0, 0, { direction: 'neutral', value: 0 }],
    ['down by 75', 50, 200, { direction: 'down', value: 75 }],
    ['up, rounded', 101.6, 100, { direction: 'up', value: 2 }],
    ['no line from zero', 100, 0, null],
  ])('delta view: %s', (_case, current, previous, expected) => {
    expect(deltaView(current, previous)).toEqual(expected);
  });
});

describe('fillDays', () => {
  it('fills every day of the range and draws missing days as 0', () => {
    const days = fillDays('2025-02-27', '2025-03-02', [
      { date: '2025-02-28', revenue: 12.5 },
      { date: '2025-03-02', revenue: 3 },
      { date: '2025-03-09', revenue: 99 },
    ]);
    expect(days).toEqual([
      { date: '2025-02-27', value: 0 },
      { date: '2025-02-28', value: 12.5 },
      { date: '2025-03-01', value: 0 },
      { date: '2025-03-02', value: 3 },
    ]);
  });

  it('gives one day for a one-day range', () => {
    expect(fillDays('2025-06-15', '2025-06-15', [])).toEqual([{ date: '2025-06-15', value: 0 }]);
  });
});

describe('axis labels', () => {
  it.each([
    [30, [0, 6, 12, 17, 23, 29]],
    [90, [0, 18, 36, 53, 71, 89]],
  ])('%i days are labelled at their offsets', (days, offsets) => {
    expect(labelOffsets(days)).toEqual(offsets);
  });

  it('a week starting on a Sunday is labelled Sunday to Saturday', () => {
    const start = '2025-06-08';
    expect(Array.from({ length: 7 }, (_, i) => weekdayKey(addDays(start, i)))).toEqual(['sun', 'mon', 'tue', 'wed', 'thu', 'fri', 'sat']);
  });
});
