import { describe, expect, it } from 'vitest';
import type { Event } from './events.records';
import { detailStatus, isEventPublished, listStatus, soldPercent } from './eventStatus';

const NOW = Date.UTC(2025, 5, 1, 12, 0);
const DAY = 86_400_000;
const at = (days: number) => new Date(NOW + days * DAY).toISOString();
const event = (over: Partial<Event> = {}): Event => ({ uuid: 'e1', organizer_publish_status: true, has_future_dates: false, ...over });

describe('published flag', () => {
  it.each<[string, Partial<Event>, boolean]>([
    ['organizer flag false wins over is_published true', { organizer_publish_status: false, is_published: true }, false],
    ['organizer flag null falls back to is_published true', { organizer_publish_status: null, is_published: true }, true],
    ['organizer flag absent falls back to is_published false', { organizer_publish_status: undefined, is_published: false }, false],
    ['both absent is a draft', { organizer_publish_status: undefined }, false],
    ['organizer flag true wins over is_published false', { organizer_publish_status: true, is_published: false }, true],
  ])('%s', (_case, over, expected) => {
    expect(isEventPublished(event(over))).toBe(expected);
  });
});

describe('list status', () => {
  it.each<[string, Partial<Event>, boolean, ReturnType<typeof listStatus>]>([
    ['the archive filter overrides sold tickets', { stats: { tickets_total: 100, tickets_sold: 50 } }, true, { kind: 'badge', tone: 'neutral', status: 'archived' }],
    ['the archive filter overrides a draft', { organizer_publish_status: false }, true, { kind: 'badge', tone: 'neutral', status: 'archived' }],
    ['a draft', { organizer_publish_status: false, stats: { tickets_total: 10 } }, false, { kind: 'badge', tone: 'neutral', status: 'draft' }],
    ['sold share with a ticket total', { stats: { tickets_total: 200, tickets_sold: 50 } }, false, { kind: 'percent', percent: 25 }],
    ['oversold is clamped to 100', { stats: { tickets_total: 200, tickets_sold: 250 } }, false, { kind: 'percent', percent: 100 }],
    ['negative sales are clamped to 0', { stats: { tickets_total: 200, tickets_sold: -5 } }, false, { kind: 'percent', percent: 0 }],
    ['a total of 0 shows a badge', { stats: { tickets_total: 0, tickets_sold: 5 }, start_date: at(3) }, false, { kind: 'badge', tone: 'success', status: 'live' }],
    ['future dates are live even when the start is far', { has_future_dates: true, start_date: at(30) }, false, { kind: 'badge', tone: 'success', status: 'live' }],
    ['10 days ahead is soon', { start_date: at(10) }, false, { kind: 'badge', tone: 'warning', status: 'soon' }],
    ['just over 7 days ahead is soon', { start_date: new Date(NOW + 7 * DAY + 1).toISOString() }, false, { kind: 'badge', tone: 'warning', status: 'soon' }],
    ['exactly 7 days ahead is live', { start_date: at(7) }, false, { kind: 'badge', tone: 'success', status: 'live' }],
    ['3 days ahead is live', { start_date: at(3) }, false, { kind: 'badge', tone: 'success', status: 'live' }],
    ['starting now is live', { start_date: at(0) }, false, { kind: 'badge', tone: 'success', status: 'live' }],
    ['started yesterday has ended', { start_date: at(-1) }, false, { kind: 'badge', tone: 'neutral', status: 'past' }],
    ['no start and no future dates has ended', {}, false, { kind: 'badge', tone: 'neutral', status: 'past' }],
    ['an unreadable start has ended', { start_date: 'soon' }, false, { kind: 'badge', tone: 'neutral', status: 'past' }],
  ])('%s', (_case, over, archived, expected) => {
    expect(listStatus(event(over), archived, NOW)).toEqual(expected);
  });
});

describe('detail status', () => {
  it.each<[string, Partial<Event>, ReturnType<typeof detailStatus>]>([
    ['a draft', { organizer_publish_status: false, start_date: at(3) }, { tone: 'neutral', status: 'draft' }],
    ['sold tickets never give a share here', { stats: { tickets_total: 10, tickets_sold: 5 }, start_date: at(10) }, { tone: 'warning', status: 'soon' }],
    ['the nearest slot wins over the start date', { start_date: at(-30), nearest_calendar: { date_start: at(2), is_past: false } }, { tone: 'success', status: 'live' }],
    ['without a nearest slot the start date counts', { start_date: at(12), nearest_calendar: null }, { tone: 'warning', status: 'soon' }],
    ['a past nearest slot has ended', { nearest_calendar: { date_start: at(-2), is_past: true } }, { tone: 'neutral', status: 'past' }],
  ])('%s', (_case, over, expected) => {
    expect(detailStatus(event(over), NOW)).toEqual(expected);
  });
});

describe('sold percentage', () => {
  it.each<[string, number | null | undefined, number | null | undefined, number]>([
    ['a quarter', 50, 200, 25],
    ['nothing to divide by', 5, 0, 0],
    ['no figures', undefined, undefined, 0],
    ['over the total', 3, 2, 100],
  ])('%s', (_case, sold, total, expected) => {
    expect(soldPercent(sold, total)).toBe(expected);
  });
});
