// Run under two machine zones by the UI suite (TZ unset and TZ=America/Los_Angeles): every
// expectation here must hold whatever zone the machine is in.
import { describe, expect, it } from 'vitest';
import { applySlotPick, newSlotValues, slotBody, slotValues, sortSlots } from './scheduleRules';
import { eventZone, instantOf, nextFullHourIn, wallAsLocalDate, wallOfLocalDate, wallTimeOf } from './zonedTime';

const BELGRADE = 'Europe/Belgrade';
const KOLKATA = 'Asia/Kolkata';
const at = (iso: string) => new Date(iso);

describe('wall time in the event zone', () => {
  it.each([
    ['summer in Belgrade', '2025-08-01T16:00:00Z', BELGRADE, { year: 2025, month: 7, day: 1, hour: 18, minute: 0 }],
    ['winter in Belgrade', '2025-01-10T23:30:00Z', BELGRADE, { year: 2025, month: 0, day: 11, hour: 0, minute: 30 }],
    ['half-hour zone', '2025-08-01T16:00:00Z', KOLKATA, { year: 2025, month: 7, day: 1, hour: 21, minute: 30 }],
  ])('%s', (_c, iso, zone, wall) => {
    expect(wallTimeOf(at(iso), zone)).toEqual(wall);
    expect(instantOf(wall, zone).toISOString()).toBe(new Date(iso).toISOString().replace('.000', '.000'));
  });

  it.each([
    ['spring-forward gap moves forward', { year: 2025, month: 2, day: 30, hour: 2, minute: 30 }, '2025-03-30T01:30:00.000Z'],
    ['autumn repeat takes the first', { year: 2025, month: 9, day: 26, hour: 2, minute: 30 }, '2025-10-26T00:30:00.000Z'],
  ])('%s', (_c, wall, iso) => expect(instantOf(wall, BELGRADE).toISOString()).toBe(iso));

  it.each([
    [null, undefined],
    ['UTC', undefined],
    ['Not/AZone', undefined],
    [BELGRADE, BELGRADE],
  ])('zone %j reads as %j', (tz, zone) => expect(eventZone(tz)).toBe(zone));

  it('the next full hour is on the zone clock', () => {
    expect(nextFullHourIn(at('2025-08-01T12:20:00Z'), BELGRADE).toISOString()).toBe('2025-08-01T13:00:00.000Z');
    // 17:50 in Kolkata: the next full hour there is 18:00, 12:30 UTC.
    expect(nextFullHourIn(at('2025-08-01T12:20:00Z'), KOLKATA).toISOString()).toBe('2025-08-01T12:30:00.000Z');
  });

  it('the picker round trip keeps the wall time', () => {
    const wall = { year: 2025, month: 7, day: 1, hour: 19, minute: 45 };
    expect(wallOfLocalDate(wallAsLocalDate(wall))).toEqual(wall);
  });
});

describe('slot editor picks apply on the event zone calendar', () => {
  const base = slotValues({ id: 1, date_start: '2025-08-01T16:00:00Z', date_end: '2025-08-01T18:00:00Z' }); // 18:00–20:00 Belgrade
  it.each([
    ['start time 19:30 is 19:30 in Belgrade', 'startTime', { hour: 19, minute: 30 }, '2025-08-01T17:30:00.000Z', '2025-08-01T18:00:00.000Z'],
    ['start time past the end pulls the end', 'startTime', { hour: 21, minute: 0 }, '2025-08-01T19:00:00.000Z', '2025-08-01T21:00:00.000Z'],
    ['start date keeps the time', 'startDate', { year: 2025, month: 7, day: 5 }, '2025-08-05T16:00:00.000Z', '2025-08-05T18:00:00.000Z'],
    ['end date before start is kept for save to refuse', 'endDate', { year: 2025, month: 6, day: 30 }, '2025-08-01T16:00:00.000Z', '2025-07-30T18:00:00.000Z'],
    ['end time', 'endTime', { hour: 23, minute: 15 }, '2025-08-01T16:00:00.000Z', '2025-08-01T21:15:00.000Z'],
  ] as const)('%s', (_c, which, pick, start, end) => {
    const picked = { year: 2025, month: 7, day: 1, hour: 0, minute: 0, ...pick };
    const next = applySlotPick(base, which, picked, BELGRADE);
    expect([next.start.toISOString(), next.end.toISOString()]).toEqual([start, end]);
  });

  it('a new slot opened at 14:20 starts at 15:00 and ends at 17:00', () => {
    const v = newSlotValues(at('2025-08-01T12:20:00Z'), BELGRADE); // 14:20 in Belgrade
    expect(wallTimeOf(v.start, BELGRADE)).toMatchObject({ hour: 15, minute: 0, day: 1 });
    expect(wallTimeOf(v.end, BELGRADE)).toMatchObject({ hour: 17, minute: 0, day: 1 });
  });
});

describe('slot body and order', () => {
  const v = { name: '  Morning ', start: at('2025-08-01T08:00:00Z'), end: at('2025-08-01T10:00:00Z'), visible: true };
  it.each([
    ['capacity emptied sends null', '', { capacity: null }],
    ['capacity "30" sends 30', '30', { capacity: 30 }],
  ])('%s', (_c, capacity, expected) => expect(slotBody({ ...v, capacity })).toMatchObject({ name: 'Morning', date_start: '2025-08-01T08:00:00.000Z', ...expected }));
  it('a blank name is left out', () => expect(slotBody({ ...v, name: '  ', capacity: '' })).not.toHaveProperty('name'));
  it('slots sort earliest first', () => {
    const list = [
      { id: 2, date_start: '2025-08-02T08:00:00Z' },
      { id: 1, date_start: '2025-08-01T08:00:00Z' },
      { id: 3, date_start: '2025-08-01T08:00:00Z' },
    ];
    expect(sortSlots(list).map((s) => s.id)).toEqual([1, 3, 2]);
  });
});
