import { describe, expect, it } from 'vitest';
import { countActiveFilters, dateRangeFromPreset, mapStatusFilterToIds, orderListParams, rangePresetForDates } from './orderFilters';

const SERVICE_STATUSES = [
  { id: 1, name: 'pending' },
  { id: 2, name: 'paid' },
  { id: 3, name: 'cancelled' },
  { id: 4, name: 'refunded' },
  { id: 5, name: 'awaiting_manual_payment' },
];

describe('mapStatusFilterToIds', () => {
  it.each([
    ['all sends no status', 'all', SERVICE_STATUSES, []],
    ['pending before the statuses load: both fallbacks', 'pending', undefined, [1, 5]],
    ['pending with the loaded list: both ids', 'pending', SERVICE_STATUSES, [1, 5]],
    ['cancelled keeps the refunded orders', 'cancelled', SERVICE_STATUSES, [3, 4]],
    ['paid', 'paid', SERVICE_STATUSES, [2]],
    ['names in Russian', 'cancelled', [{ id: 7, name: 'Отменён' }, { id: 8, name: 'Возврат' }], [7, 8]],
    ['no name matches: the fallback', 'paid', [{ id: 9, name: 'Archived' }], [2]],
    ['an empty list: the fallback', 'cancelled', [], [3, 4]],
  ] as const)('%s', (_case, group, statuses, ids) => {
    expect(mapStatusFilterToIds(group, statuses)).toEqual(ids);
  });
});

describe('orderListParams', () => {
  it.each([
    ['nothing but the page', [], '', null, {}, { page: 1, per_page: 20, status: null, search: null, event_uuid: null, date_from: null, date_to: null, payment_method: null }],
    ['a group sends every id as one list', [1, 5], '', null, {}, { status: '1,5' }],
    ['search is trimmed', [], '  #100012 ', null, {}, { search: '#100012' }],
    ['the route event when the sheet has none', [], '', 'ev-1', {}, { event_uuid: 'ev-1' }],
    ['the sheet event wins over the route', [], '', 'ev-1', { eventUuid: 'ev-2' }, { event_uuid: 'ev-2' }],
    ['dates and method', [], '', null, { dateFrom: '2026-12-01', dateTo: ' 2026-12-15 ', paymentMethod: 'cash' }, { date_from: '2026-12-01', date_to: '2026-12-15', payment_method: 'cash' }],
    ['blank values are left out', [], '   ', '', { paymentMethod: ' ' }, { search: null, event_uuid: null, payment_method: null }],
  ] as const)('%s', (_case, ids, search, routeEvent, filter, expected) => {
    expect(orderListParams(1, ids, search, routeEvent, filter)).toMatchObject(expected);
  });
});

describe('countActiveFilters', () => {
  it.each([
    ['nothing set', {}, null, 0],
    ['the locked event does not count', { eventUuid: 'ev-1' }, 'ev-1', 0],
    ['another event counts', { eventUuid: 'ev-2' }, 'ev-1', 1],
    ['one date is a period', { dateTo: '2026-12-01' }, null, 1],
    ['all three', { eventUuid: 'ev-2', dateFrom: '2026-12-01', dateTo: '2026-12-02', paymentMethod: 'card' }, null, 3],
  ] as const)('%s', (_case, filter, locked, n) => {
    expect(countActiveFilters(filter, locked)).toBe(n);
  });
});

describe('date presets', () => {
  // Shortly after local midnight on 1 March 2024 (a leap year).
  const now = new Date(2024, 2, 1, 0, 5);
  it.each([
    ['today', { from: '2024-03-01', to: '2024-03-01' }],
    ['yesterday is the local day before', { from: '2024-02-29', to: '2024-02-29' }],
    ['last7', { from: '2024-02-24', to: '2024-03-01' }],
    ['last30', { from: '2024-02-01', to: '2024-03-01' }],
    ['this_month', { from: '2024-03-01', to: '2024-03-01' }],
  ] as const)('%s', (name, range) => {
    const preset = name.split(' ')[0] as Parameters<typeof dateRangeFromPreset>[0];
    expect(dateRangeFromPreset(preset, now)).toEqual(range);
  });

  it('finds the first preset of a range, none for empty or odd ranges', () => {
    expect(rangePresetForDates('2024-03-01', '2024-03-01', now)).toBe('today');
    expect(rangePresetForDates('2024-02-24', '2024-03-01', now)).toBe('last7');
    expect(rangePresetForDates(null, null, now)).toBeNull();
    expect(rangePresetForDates('2024-01-01', '2024-03-01', now)).toBeNull();
  });
});
