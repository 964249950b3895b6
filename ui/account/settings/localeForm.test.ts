import { describe, expect, it } from 'vitest';
import { languageOptions, localeFormChanged, localeFormFrom, type LocaleForm } from './localeForm';

const stored = { locale: 'en', timezone: 'Europe/Belgrade', currency_id: null, customer_locales: ['en', 'sr'] };
const form = (over: Partial<LocaleForm>): LocaleForm => ({ ...localeFormFrom(stored), ...over });

describe('localeFormChanged', () => {
  it.each<[string, LocaleForm, boolean]>([
    ['the loaded values', form({}), false],
    ['the same customer languages in another order', form({ customerLocales: ['sr', 'en'] }), false],
    ['clearing a currency none was stored for', form({ currencyId: null }), false],
    ['another cabinet language', form({ locale: 'ru' }), true],
    ['another time zone', form({ timezone: 'Europe/Moscow' }), true],
    ['a currency chosen', form({ currencyId: 3 }), true],
    ['a customer language removed', form({ customerLocales: ['en'] }), true],
    ['a customer language swapped for another', form({ customerLocales: ['en', 'ru'] }), true],
  ])('%s', (_case, value, expected) => {
    expect(localeFormChanged(value, stored)).toBe(expected);
  });

  it('counts an absent currency and customer list as null and empty', () => {
    const bare = { locale: 'en' };
    expect(localeFormChanged(localeFormFrom(bare), bare)).toBe(false);
    expect(localeFormFrom(bare)).toEqual({ locale: 'en', timezone: '', currencyId: null, customerLocales: [] });
  });

  it('is unchanged while nothing is loaded', () => {
    expect(localeFormChanged(form({ locale: 'ru' }), undefined)).toBe(false);
  });
});

describe('languageOptions', () => {
  const languages = [
    { code: 'en', name: 'English' },
    { code: 'ru', name: 'Русский' },
  ];
  it('puts a stored code the list lacks first, labelled by its code', () => {
    expect(languageOptions(languages, 'de').map((o) => [o.id, o.label])).toEqual([
      ['de', 'de'],
      ['en', 'English'],
      ['ru', 'Русский'],
    ]);
  });
  it('adds nothing for a listed or empty choice', () => {
    expect(languageOptions(languages, 'ru')).toHaveLength(2);
    expect(languageOptions(languages, '')).toHaveLength(2);
  });
});
