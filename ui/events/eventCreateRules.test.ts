import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import {
  createBody,
  EVENT_CREATE_DEFAULTS,
  firstSlot,
  isFreePrice,
  matchingLanguageId,
  nameError,
  nextFullHour,
  presetCurrency,
  priceError,
  priceNumber,
  sanitizePriceInput,
  type EventCreateValues,
} from './eventCreateRules';

describe('name rule', () => {
  it.each<[string, string, string | null]>([
    ['empty', '', 'eventCreate.errors.nameRequired'],
    ['only spaces', '   ', 'eventCreate.errors.nameRequired'],
    ['255 characters', 'a'.repeat(255), null],
    ['256 characters', 'a'.repeat(256), 'eventCreate.errors.nameTooLong'],
    ['spaces around do not count', ` ${'a'.repeat(255)} `, null],
  ])('%s', (_case, name, expected) => {
    expect(nameError(name)).toBe(expected);
  });
});

describe('price rule', () => {
  it.each<[string, string, string | null, number, 'paid' | 'free']>([
    ['a comma decimal', '12,5', null, 12.5, 'paid'],
    ['two decimals', '12.34', null, 12.34, 'paid'],
    ['three decimals are refused', '12.345', 'eventCreate.errors.priceInvalid', 12.345, 'paid'],
    ['empty is free', '', null, 0, 'free'],
    ['spaces only is free', '  ', null, 0, 'free'],
    ['zero is free', '0', null, 0, 'free'],
    ['zero with decimals is free', '0.00', null, 0, 'free'],
    ['a trailing mark is refused', '12.', 'eventCreate.errors.priceInvalid', 12, 'paid'],
    ['two marks are refused', '1.2.3', 'eventCreate.errors.priceInvalid', 0, 'free'],
    ['a leading mark is refused', ',5', 'eventCreate.errors.priceInvalid', 0.5, 'paid'],
  ])('%s', (_case, price, error, number, type) => {
    expect(priceError(price)).toBe(error);
    expect(priceNumber(price)).toBe(number);
    expect(createBody({ ...EVENT_CREATE_DEFAULTS, name: 'x', ticket_price: price }, undefined, 'en').ticket_type).toBe(type);
  });

  it.each<[string, string]>([
    ['1a2', '12'],
    ['€ 12,50', '12,50'],
    ['-3', '3'],
    ['1e3', '13'],
  ])('typing %j leaves %j', (typed, kept) => {
    expect(sanitizePriceInput(typed)).toBe(kept);
  });

  it.each<[string, boolean]>([
    ['', true],
    ['0', true],
    [' 0 ', true],
    ['0.00', false],
    ['0,0', false],
    ['5', false],
  ])('free hint for %j: %s', (price, shown) => {
    expect(isFreePrice(price)).toBe(shown);
  });
});

describe('create body', () => {
  const metadata = {
    currencies: [{ id: 1, code: 'EUR' }],
    languages: [
      { id: 1, code: 'en', name: 'English' },
      { id: 3, code: 'SR', name: 'Srpski' },
    ],
  };

  it('trims the name and sends the price as a number with its type', () => {
    expect(createBody({ ...EVENT_CREATE_DEFAULTS, name: '  Jazz  ', currency_id: 1, ticket_price: '12,5', publish: false }, metadata, 'ru')).toEqual({
      name: 'Jazz',
      currency_id: 1,
      ticket_price: 12.5,
      ticket_type: 'paid',
      publish: false,
    });
  });

  it.each<[string, string, number[] | undefined]>([
    ['Serbian matches "SR" whatever its case', 'sr', [3]],
    ['a region subtag is ignored', 'en-US', [1]],
    ['no match leaves the member out', 'ru', undefined],
  ])('%s', (_case, language, expected) => {
    const body = createBody({ ...EVENT_CREATE_DEFAULTS, name: 'x' }, metadata, language);
    expect(body.event_languages).toEqual(expected);
    expect('event_languages' in body).toBe(expected !== undefined);
  });

  it('matches languages by their primary subtag only', () => {
    expect(matchingLanguageId(metadata.languages, 'sr-Latn-RS')).toBe(3);
  });
});

describe('first schedule slot', () => {
  // Local times, so the cases hold in any zone the machine runs in.
  const today = new Date(2025, 5, 10, 15, 42, 7, 123);
  const day = new Date(2025, 6, 4, 9, 30);
  const time = (h: number, m: number) => new Date(1999, 0, 1, h, m, 33, 444);
  const values = (over: Partial<EventCreateValues>): EventCreateValues => ({ ...EVENT_CREATE_DEFAULTS, name: 'x', ...over });
  const local = (y: number, mo: number, d: number, h: number, mi: number) => new Date(y, mo, d, h, mi).toISOString();

  it.each<[string, Partial<EventCreateValues>, { date_start: string; date_end: string } | null]>([
    ['nothing picked gives no slot', {}, null],
    ['a value without its flag gives no slot', { event_date: day, time_start: time(10, 0) }, null],
    ['a date alone runs 00:00 to 02:00', { has_date: true, event_date: day }, { date_start: local(2025, 6, 4, 0, 0), date_end: local(2025, 6, 4, 2, 0) }],
    ['only an end time runs today from midnight to it', { has_time_end: true, time_end: time(18, 0) }, { date_start: local(2025, 5, 10, 0, 0), date_end: local(2025, 5, 10, 18, 0) }],
    ['an end before the start becomes start + 2 h', { has_date: true, event_date: day, has_time_start: true, time_start: time(20, 0), has_time_end: true, time_end: time(19, 0) }, { date_start: local(2025, 6, 4, 20, 0), date_end: local(2025, 6, 4, 22, 0) }],
    ['an end equal to the start becomes start + 2 h', { has_time_start: true, time_start: time(9, 15), has_time_end: true, time_end: time(9, 15) }, { date_start: local(2025, 5, 10, 9, 15), date_end: local(2025, 5, 10, 11, 15) }],
    ['a late start runs past midnight', { has_date: true, event_date: day, has_time_start: true, time_start: time(23, 0) }, { date_start: local(2025, 6, 4, 23, 0), date_end: local(2025, 6, 5, 1, 0) }],
    ['seconds of the picked times are dropped', { has_time_start: true, time_start: time(10, 5), has_time_end: true, time_end: time(12, 45) }, { date_start: local(2025, 5, 10, 10, 5), date_end: local(2025, 5, 10, 12, 45) }],
  ])('%s', (_case, over, expected) => {
    const slot = firstSlot(values(over), today);
    expect(slot).toEqual(expected && { ...expected, visible: true });
  });

  it('writes UTC with milliseconds', () => {
    expect(firstSlot(values({ has_date: true, event_date: day }), today)?.date_start).toMatch(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.000Z$/);
  });
});

describe('currency preset', () => {
  const currencies = [
    { id: 1, code: 'EUR' },
    { id: 3, code: 'RSD' },
  ];
  it.each<[string, typeof currencies, number | null | undefined, number | null]>([
    ['no preference takes the first (EUR)', currencies, null, 1],
    ['a known preference', currencies, 3, 3],
    ['an unknown preference takes the first', currencies, 99, 1],
    ['no currencies', [], 3, null],
  ])('%s', (_case, list, preferred, expected) => {
    expect(presetCurrency(list, preferred)).toBe(expected);
  });
});

describe('next full hour', () => {
  beforeEach(() => vi.useFakeTimers({ toFake: ['Date'] }));
  afterEach(() => vi.useRealTimers());
  it('drops minutes, seconds and milliseconds and adds an hour', () => {
    expect(nextFullHour(new Date(2025, 0, 1, 23, 59, 59, 999))).toEqual(new Date(2025, 0, 2, 0, 0, 0, 0));
  });
});
