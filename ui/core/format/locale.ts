import type { Locale } from 'date-fns';
import { enUS } from 'date-fns/locale/en-US';
import { ru } from 'date-fns/locale/ru';
import { srLatn } from 'date-fns/locale/sr-Latn';
import { currentLanguage } from '../i18n';

/** The primary language subtag of a language tag ("sr-Latn-RS" gives "sr"), lower-cased. */
export function primarySubtag(language: string | null | undefined): string {
  return (language ?? '').split(/[-_]/)[0]!.toLowerCase();
}

/** Month and weekday names: Russian, Serbian in Latin script, otherwise English (United States). */
export function dateLocaleFor(language: string = currentLanguage()): Locale {
  const primary = primarySubtag(language);
  if (primary === 'ru') return ru;
  if (primary === 'sr') return srLatn;
  return enUS;
}

/**
 * A language tag for the platform's Intl formatters. Serbian without a script is written in
 * Latin, as the UI's texts are; Intl alone would pick Cyrillic for plain "sr".
 */
export function intlLocaleFor(language: string): string {
  const primary = primarySubtag(language);
  if (primary === 'sr' && !/[-_](latn|cyrl)\b/i.test(language)) return 'sr-Latn';
  return language;
}

/** Digit grouping and decimal marks: Russian for Russian, English (United States) for the rest. */
export function numberLocaleFor(language: string = currentLanguage()): 'ru-RU' | 'en-US' {
  return primarySubtag(language) === 'ru' ? 'ru-RU' : 'en-US';
}
