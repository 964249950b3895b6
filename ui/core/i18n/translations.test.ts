import { afterEach, describe, expect, it } from 'vitest';
import { i18n, startLanguage } from './index';
import { mergeTables, type TranslationTable } from './table';

const NS = 'plurals-fixture';
const forms = {
  en: { tickets_one: '{{count}} ticket', tickets_other: '{{count}} tickets', guests_zero: 'No guests', guests_one: '{{count}} guest', guests_other: '{{count}} guests' },
  ru: { tickets_one: '{{count}} билет', tickets_few: '{{count}} билета', tickets_many: '{{count}} билетов', tickets_other: '{{count}} билета' },
  sr: { tickets_one: '{{count}} karta', tickets_few: '{{count}} karte', tickets_other: '{{count}} karata' },
};
for (const [lng, table] of Object.entries(forms)) i18n.addResourceBundle(lng, NS, table);

afterEach(async () => {
  await i18n.changeLanguage('en');
});

describe('plural forms', () => {
  it.each<[string, number, string]>([
    ['ru', 0, '0 билетов'],
    ['ru', 1, '1 билет'],
    ['ru', 2, '2 билета'],
    ['ru', 5, '5 билетов'],
    ['ru', 11, '11 билетов'],
    ['ru', 21, '21 билет'],
    ['ru', 22, '22 билета'],
    ['ru', 25, '25 билетов'],
    ['ru', 111, '111 билетов'],
    ['ru', 1.5, '1.5 билета'],
    ['en', 0, '0 tickets'],
    ['en', 1, '1 ticket'],
    ['en', 2, '2 tickets'],
    ['sr', 1, '1 karta'],
    ['sr', 3, '3 karte'],
    ['sr', 5, '5 karata'],
    ['sr', 21, '21 karta'],
    ['sr', 11, '11 karata'],
  ])('%s with count %s', async (lng, count, expected) => {
    await i18n.changeLanguage(lng);
    expect(i18n.t('tickets', { ns: NS, count })).toBe(expected);
  });

  it('uses a _zero form for 0 where one exists', () => {
    expect(i18n.t('guests', { ns: NS, count: 0 })).toBe('No guests');
    expect(i18n.t('guests', { ns: NS, count: 1 })).toBe('1 guest');
  });
});

describe('fallback chain', () => {
  it.each<[string, string, string, string]>([
    ['a key of the current language', 'ru', 'common.retry', 'Повторить'],
    ['English when the language lacks it', 'sr', 'common.englishOnly', 'English only'],
    ['the key itself when English lacks it too', 'sr', 'common.noSuchKey', 'common.noSuchKey'],
  ])('%s', async (_case, lng, key, expected) => {
    i18n.addResourceBundle('en', 'translation', { common: { englishOnly: 'English only' } }, true, true);
    await i18n.changeLanguage(lng);
    expect(i18n.t(key)).toBe(expected);
  });

  it('fills placeholders without escaping', () => {
    i18n.addResourceBundle('en', NS, { hello: 'Hi {{name}}' }, true, true);
    expect(i18n.t('hello', { ns: NS, name: '<Ana & Co>' })).toBe('Hi <Ana & Co>');
  });
});

describe('start language', () => {
  it.each<[string, string | null, string[], string]>([
    ['the system language when built in', null, ['ru-RU'], 'ru'],
    ['English for a system language not built in', null, ['de-DE'], 'en'],
    ['a stored built-in locale at once', 'sr', ['ru-RU'], 'sr'],
    ['a stored locale from the service waits for its table', 'de', ['ru-RU'], 'ru'],
    ['nothing at all', null, [], 'en'],
  ])('%s', (_case, stored, system, expected) => {
    expect(startLanguage(stored, system)).toBe(expected);
  });
});

describe('mergeTables', () => {
  const base: TranslationTable = { common: { save: 'Save', cancel: 'Cancel' }, tabs: { more: 'More' } };

  it.each<[string, unknown, TranslationTable]>([
    ['texts replace texts, missing keys stay', { common: { save: 'Keep' } }, { common: { save: 'Keep', cancel: 'Cancel' }, tabs: { more: 'More' } }],
    ['new groups and keys are added', { venue: { title: 'Venue' }, tabs: { home: 'Home' } }, { common: { save: 'Save', cancel: 'Cancel' }, tabs: { more: 'More', home: 'Home' }, venue: { title: 'Venue' } }],
    ['a text never replaces a whole group', { common: 'oops' }, base],
    ['a group replaces a text', { tabs: { more: { deep: 'x' } } }, { common: { save: 'Save', cancel: 'Cancel' }, tabs: { more: { deep: 'x' } } }],
    ['numbers, lists and null are ignored', { common: { save: 5, cancel: null }, tabs: ['x'] }, base],
    ['a table that is not an object changes nothing', 'text', base],
  ])('%s', (_case, incoming, expected) => {
    expect(mergeTables(base, incoming)).toEqual(expected);
  });

  it('skips keys that would reach the prototype and leaves the base untouched', () => {
    const hostile: unknown = JSON.parse('{"__proto__":{"polluted":"yes"},"common":{"constructor":{"x":"y"},"prototype":"p","save":"S"}}');
    const before = JSON.stringify(base);
    const merged = mergeTables(base, hostile);
    expect(({} as Record<string, unknown>).polluted).toBeUndefined();
    expect(Object.getPrototypeOf(merged)).toBe(Object.prototype);
    expect(Object.keys(merged.common as object)).toEqual(['save', 'cancel']);
    expect((merged.common as TranslationTable).save).toBe('S');
    expect(JSON.stringify(base)).toBe(before);
  });
});
