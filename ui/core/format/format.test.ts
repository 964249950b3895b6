import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { i18n } from '../i18n';
import {
  formatDateInTimezone,
  formatEventDate,
  formatEventDateTime,
  formatLongDate,
  formatMoney,
  formatNumber,
  formatOrderMoney,
  formatRelativeTime,
  formatShortDate,
  formatShortDateTime,
  formatClockTime,
} from './index';

// Intl writes non-breaking spaces in grouping and before some units.
const nb = (text: string) => text.replace(/ /g, '\u00a0');

async function inLanguage(code: string) {
  await i18n.changeLanguage(code);
}

afterEach(async () => {
  await inLanguage('en');
});

describe('formatMoney', () => {
  it.each<[string, string, unknown, { code?: string | null; symbol?: string | null } | null | undefined, { compact?: boolean }, string]>([
    ['RSD symbol follows the number', 'en', 1500, { code: 'RSD' }, {}, '1,500 din'],
    ['a lower-case code finds its symbol', 'en', 12.5, { code: 'usd' }, {}, '$12.50'],
    ['a code without a table symbol follows the number', 'en', 12, { code: 'CHF' }, {}, '12 CHF'],
    ['compact without a currency', 'en', 1234, undefined, { compact: true }, '1.2K'],
    ['compact below 1,000 keeps decimals', 'en', 999.5, { code: 'EUR' }, { compact: true }, '€999.50'],
    ['the currency’s own symbol wins over the table', 'en', 10, { code: 'EUR', symbol: 'E' }, {}, 'E10'],
    ['an empty own symbol falls back to the table', 'en', 10, { code: 'GBP', symbol: '' }, {}, '£10'],
    ['the service’s dinar symbol follows the number', 'en', 1500, { code: 'RSD', symbol: 'дин.' }, {}, '1,500 дин.'],
    ['an own symbol of a trailing currency follows the number', 'en', 0, { code: 'rsd', symbol: 'RSD' }, {}, '0 RSD'],
    ['the dinar symbol without a code follows the number', 'en', 3, { symbol: 'дин.' }, {}, '3 дин.'],
    ['złoty follows the number', 'en', 20.1, { code: 'PLN' }, {}, '20.10 zł'],
    ['negative amounts', 'en', -5.5, { code: 'EUR' }, {}, '€-5.50'],
    ['a numeric text', 'en', '99.9', { code: 'USD' }, {}, '$99.90'],
    ['no currency at all', 'en', 1000000, null, {}, '1,000,000'],
    ['Russian grouping and comma', 'ru', 1234.5, { code: 'RUB' }, {}, nb('₽1 234,50')],
    ['Russian compact', 'ru', 1500, { code: 'RSD' }, { compact: true }, '1,5\u00a0тыс. din'],
    ['Serbian uses English grouping', 'sr', 1500, { code: 'RSD' }, {}, '1,500 din'],
    ['garbage text gives nothing', 'en', 'abc', { code: 'EUR' }, {}, ''],
    ['NaN gives nothing', 'en', Number.NaN, { code: 'EUR' }, {}, ''],
    ['an object gives nothing', 'en', { amount: 1 }, { code: 'EUR' }, {}, ''],
  ])('%s', async (_case, lang, amount, currency, options, expected) => {
    await inLanguage(lang);
    expect(formatMoney(amount, currency, options)).toBe(expected);
  });

  it('formatOrderMoney builds the currency from code and symbol', () => {
    expect(formatOrderMoney(5, 'EUR', null)).toBe('€5');
    expect(formatOrderMoney(5, null, null)).toBe('5');
    expect(formatOrderMoney(5, 'CHF', 'Fr.')).toBe('Fr.5');
  });
});

describe('formatNumber', () => {
  it.each<[string, string, unknown, boolean, string]>([
    ['English grouping', 'en', 1234567.891, false, '1,234,567.891'],
    ['Russian grouping', 'ru', 1234567, false, nb('1 234 567')],
    ['Serbian uses English grouping', 'sr', 1234567, false, '1,234,567'],
    ['compact from 1,000', 'en', 1000, true, '1K'],
    ['compact keeps at most one decimal', 'en', 1_260_000, true, '1.3M'],
    ['compact below 1,000 is plain', 'en', 999, true, '999'],
    ['negative compact', 'en', -2500, true, '-2.5K'],
    ['garbage', 'en', 'x', false, ''],
    ['infinity', 'en', Number.POSITIVE_INFINITY, false, ''],
    ['null', 'en', null, false, ''],
  ])('%s', async (_case, lang, value, compact, expected) => {
    await inLanguage(lang);
    expect(formatNumber(value, compact)).toBe(expected);
  });
});

describe('date formatters', () => {
  // Local time, so the hour does not depend on the machine's zone.
  const date = new Date(2025, 2, 5, 9, 7);

  it.each<[string, string, string, string, string]>([
    // language, event/short, long, short date-time, event date-time
    ['en', '5 Mar', '5 March 2025', '5 Mar, 09:07', '5 March, 09:07'],
    ['ru', '5 мар.', '5 марта 2025', '5 мар., 09:07', '5 марта, 09:07'],
    ['sr', '5 mar', '5 mart 2025', '5 mar, 09:07', '5 mart, 09:07'],
  ])('in %s', async (lang, short, long, shortDateTime, eventDateTime) => {
    await inLanguage(lang);
    expect(formatEventDate(date)).toBe(short);
    expect(formatShortDate(date)).toBe(short);
    expect(formatLongDate(date)).toBe(long);
    expect(formatShortDateTime(date)).toBe(shortDateTime);
    expect(formatEventDateTime(date)).toBe(eventDateTime);
    // The same 24-hour clock in every language, as the pickers write it.
    expect(formatClockTime(new Date(2025, 2, 5, 18, 5))).toBe('18:05');
  });

  it('reads ISO 8601 texts', () => {
    expect(formatLongDate('2024-12-31')).toBe('31 December 2024');
    expect(formatShortDateTime('2024-12-31T18:30:00')).toBe('31 Dec, 18:30');
  });

  it.each<[string, unknown]>([
    ['an unparsable text', 'next friday'],
    ['an empty text', ''],
    ['an invalid date value', new Date('nope')],
    ['null', null],
    ['an object', { y: 2020 }],
  ])('%s gives an empty text', (_case, input) => {
    const value = input as string;
    expect(formatEventDate(value)).toBe('');
    expect(formatLongDate(value)).toBe('');
    expect(formatShortDateTime(value)).toBe('');
    expect(formatEventDateTime(value)).toBe('');
    expect(formatRelativeTime(value)).toBe('');
    expect(formatDateInTimezone(value, 'Europe/Belgrade', 'en-US')).toBe('');
  });

  it('formatShortDate returns an unparsable text unchanged', () => {
    expect(formatShortDate('next friday')).toBe('next friday');
    expect(formatShortDate(null as unknown as string)).toBe('');
  });
});

describe('formatRelativeTime', () => {
  beforeAll(() => {
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(new Date(2025, 0, 10, 12, 0));
  });
  afterAll(() => vi.useRealTimers());

  it.each<[string, string, Date]>([
    ['en', 'about 3 hours ago', new Date(2025, 0, 10, 9, 0)],
    ['en', 'in 2 days', new Date(2025, 0, 12, 12, 0)],
    ['ru', 'около 3 часов назад', new Date(2025, 0, 10, 9, 0)],
    ['ru', 'через 5 дней', new Date(2025, 0, 15, 12, 0)],
    ['sr', 'pre 2 dana', new Date(2025, 0, 8, 12, 0)],
    ['sr', 'za 2 dana', new Date(2025, 0, 12, 12, 0)],
  ])('%s: %s', async (lang, expected, when) => {
    await inLanguage(lang);
    expect(formatRelativeTime(when)).toBe(expected);
  });
});

describe('formatDateInTimezone', () => {
  const instant = new Date(Date.UTC(2025, 5, 1, 22, 30));
  const options: Intl.DateTimeFormatOptions = { dateStyle: 'medium', timeStyle: 'short' };

  it('formats in the given zone', () => {
    // 22:30 UTC is 07:30 of the next day in Tokyo.
    expect(formatDateInTimezone(instant, 'Asia/Tokyo', 'en-US', options).replace(/\s/g, ' ')).toBe('Jun 2, 2025, 7:30 AM');
  });

  it.each([['UTC'], [null], ['']])('zone %s means the system zone', (zone) => {
    const system = new Intl.DateTimeFormat('en-US', options).format(instant);
    expect(formatDateInTimezone(instant, zone, 'en-US', options)).toBe(system);
  });

  it.each([['sr'], ['sr-RS'], ['sr_RS'], ['sr-Latn-RS']])('Serbian %s comes out in Latin script', (locale) => {
    const text = formatDateInTimezone(instant, 'Europe/Belgrade', locale, { dateStyle: 'long' });
    expect(text).toMatch(/jun/);
    expect(text).not.toMatch(/[\u0400-\u04FF]/);
  });

  it('keeps an explicit Cyrillic Serbian tag', () => {
    expect(formatDateInTimezone(instant, 'Europe/Belgrade', 'sr-Cyrl', { dateStyle: 'long' })).toMatch(/[\u0400-\u04FF]/);
  });

  it('an unknown zone gives the default local text for the locale', () => {
    expect(formatDateInTimezone(instant, 'Mars/Olympus', 'ru-RU', options)).toBe(instant.toLocaleString('ru-RU'));
  });
});
