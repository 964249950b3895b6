import { describe, expect, it } from 'vitest';
import type { SalesRecord } from '../analytics/analytics.records';
import { dashboardInitials, eventBadge, eventColors, eventLetter, firstName, greetingKey, ticketsSoldFigure } from './dashboardRules';

describe('greeting', () => {
  it.each([
    [0, 'greetingNight'],
    [4.99, 'greetingNight'],
    [5, 'greetingMorning'],
    [11, 'greetingMorning'],
    [12, 'greetingDay'],
    [17, 'greetingDay'],
    [18, 'greetingEvening'],
    [23, 'greetingEvening'],
  ])('hour %s is %s', (hour, key) => {
    expect(greetingKey(hour)).toBe(key);
  });

  it.each([
    ['one word with spaces around', '  Ana  ', 'Ana', 'A'],
    ['two words', 'ana marić', 'ana', 'AM'],
    ['three words use the first two', 'Jean Luc Picard', 'Jean', 'JL'],
    ['no name', '', null, 'ZE'],
    ['only spaces', '   ', null, 'ZE'],
    ['no user', null, null, 'ZE'],
  ])('%s', (_case, name, first, initials) => {
    expect(firstName(name)).toBe(first);
    expect(dashboardInitials(name)).toBe(initials);
  });
});

const sales = (tickets: number[]): SalesRecord => ({
  kpis: { total_revenue: 0 },
  series: { sales_by_day: tickets.map((n, i) => ({ date: `2025-06-1${i}`, revenue: 0, tickets_sold: n })) },
  meta: { currency_code: 'EUR', start_date: '2025-06-10', end_date: '2025-06-10' },
});

describe('ticketsSoldFigure', () => {
  it.each([
    ["today's tickets when today is known", sales([2, 3]), { total_tickets_sold: 900 }, 5],
    ['0 on a day without sales, not the all-time total', sales([]), { total_tickets_sold: 900 }, 0],
    ['the all-time total without today', null, { total_tickets_sold: 900 }, 900],
    ['nothing without either', null, null, null],
  ])('%s', (_case, today, stats, expected) => {
    expect(ticketsSoldFigure(today, stats)).toBe(expected);
  });
});

describe('eventBadge', () => {
  const now = Date.parse('2025-06-15T12:00:00Z');
  const day = 86_400_000;
  const at = (ms: number) => new Date(now + ms).toISOString();
  it.each([
    ['a draft', { organizer_publish_status: false, has_future_dates: true }, 'draft'],
    ['publish status wins over is_published', { organizer_publish_status: true, is_published: false, start_date: at(8 * day) }, 'soon'],
    ['is_published when the status is absent', { is_published: false }, 'draft'],
    ['future dates make it live', { is_published: true, has_future_dates: true, start_date: at(-day) }, 'live'],
    ['8 days ahead is soon', { is_published: true, has_future_dates: false, start_date: at(8 * day) }, 'soon'],
    ['3 days ahead is live', { is_published: true, has_future_dates: false, start_date: at(3 * day) }, 'live'],
    ['started an hour ago has ended', { is_published: true, has_future_dates: false, start_date: at(-3_600_000) }, 'past'],
    ['no start date has ended', { is_published: true }, 'past'],
  ])('%s', (_case, fields, status) => {
    expect(eventBadge({ uuid: 'u', ...fields }, now).status).toBe(status);
  });

  it('gives the same name the same colours and a letter', () => {
    expect(eventColors('Jazz Evening')).toBe(eventColors('Jazz Evening'));
    // "ab" sums to 195, 195 mod 5 = 0.
    expect(eventColors('ab')).toEqual({ background: '#E6E4F5', text: '#534AB7' });
    expect(eventLetter('  jazz')).toBe('J');
    expect(eventLetter('   ')).toBe('·');
  });
});
