import i18next from 'i18next';
import { initReactI18next } from 'react-i18next';
import en from '../../locales/en.json';
import ru from '../../locales/ru.json';
import sr from '../../locales/sr.json';
import { systemLocales } from '../api/language';

/** The languages whose tables ship with the UI, in this order. */
export const BUNDLED_LOCALES = ['ru', 'en', 'sr'] as const;
export type BundledLocale = (typeof BUNDLED_LOCALES)[number];

/** The system's first preferred language when it is built in, otherwise English. */
export function initialLanguage(locales: readonly string[] = systemLocales()): BundledLocale {
  const code = (locales[0] ?? '').split(/[-_]/)[0]!.toLowerCase();
  return (BUNDLED_LOCALES as readonly string[]).includes(code) ? (code as BundledLocale) : 'en';
}

export const i18n = i18next.createInstance();

void i18n.use(initReactI18next).init({
  resources: {
    en: { translation: en },
    ru: { translation: ru },
    sr: { translation: sr },
  },
  lng: initialLanguage(),
  fallbackLng: 'en',
  interpolation: { escapeValue: false },
  returnNull: false,
  // The tables are in the bundle: initialise before the first render, without a tick.
  initAsync: false,
});

/** The UI's current language code. */
export function currentLanguage(): string {
  return i18n.language || 'en';
}
