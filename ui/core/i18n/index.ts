import i18next from 'i18next';
import { initReactI18next } from 'react-i18next';
import en from '../../locales/en.json';
import { systemLocales } from '../api/language';
import { BUNDLED_LOCALES, type BundledLocale } from './available';
import { readStoredLocaleNow } from './storedLocale';

export { BUNDLED_LOCALES, getAvailableLocales, isLocaleAvailable, type BundledLocale } from './available';

const isBundled = (code: string): code is BundledLocale => (BUNDLED_LOCALES as readonly string[]).includes(code);

/** The system's first preferred language when it is built in, otherwise English. */
export function initialLanguage(locales: readonly string[] = systemLocales()): BundledLocale {
  const code = (locales[0] ?? '').split(/[-_]/)[0]!.toLowerCase();
  return isBundled(code) ? code : 'en';
}

/** The first language to render: a chosen built-in locale, else the system's. */
export function startLanguage(stored: string | null, locales: readonly string[] = systemLocales()): BundledLocale {
  return stored !== null && isBundled(stored) ? stored : initialLanguage(locales);
}

export const FALLBACK_LANGUAGE = 'en';

export const i18n = i18next.createInstance();

void i18n.use(initReactI18next).init({
  // English is the fallback of every text and ships in the start-up script; the other built-in
  // tables load on demand (loadBuiltInTable), so the script carries one language, not all.
  resources: { en: { translation: en } },
  lng: startLanguage(readStoredLocaleNow()),
  fallbackLng: FALLBACK_LANGUAGE,
  interpolation: { escapeValue: false },
  returnNull: false,
  returnEmptyString: false,
  // The tables are in the bundle: initialise before the first render, without a tick.
  initAsync: false,
  // Tables merged in later (cache, service) re-render the texts already on screen.
  react: { bindI18nStore: 'added' },
});

const builtInTables: Partial<Record<BundledLocale, () => Promise<{ default: unknown }>>> = {
  ru: () => import('../../locales/ru.json'),
  sr: () => import('../../locales/sr.json'),
};
const builtInLoads = new Map<string, Promise<void>>();

/**
 * Lays a built-in table under what the language already has, so texts from the cache or the
 * service keep precedence. One load per language; a failed load is forgotten and tried again.
 */
export function loadBuiltInTable(code: string): Promise<void> {
  const load = isBundled(code) ? builtInTables[code] : undefined;
  if (!load) return Promise.resolve();
  let loading = builtInLoads.get(code);
  if (!loading) {
    loading = load().then(
      (module) => {
        i18n.addResourceBundle(code, 'translation', module.default, true, false);
      },
      (error: unknown) => {
        builtInLoads.delete(code);
        throw error;
      },
    );
    builtInLoads.set(code, loading);
  }
  return loading;
}

/** The UI's current language code. */
export function currentLanguage(): string {
  return i18n.language || FALLBACK_LANGUAGE;
}

// The parts that talk to the service load on first use, so the start-up script stays small.
const engine = () => import('./engine');

/** Switches the UI language; false when the code is not available or its table cannot be had. */
export async function changeLocale(code: string): Promise<boolean> {
  return (await engine()).switchLocale(code);
}

/** The same switch, for the language chosen for the organizer's cabinet on the service. */
export async function applyServerLocale(code: string): Promise<boolean> {
  return (await engine()).applyServerLocale(code);
}

/** Brings the tables up to date with the service (at most every 30 minutes unless forced). */
export async function refreshTranslations(force = false): Promise<void> {
  return (await engine()).syncTranslations(force);
}

/** The start-up sequence: cached tables, the chosen locale, then the service's tables. */
export async function startTranslations(): Promise<void> {
  return (await engine()).startTranslations();
}
