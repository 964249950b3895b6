/**
 * The one i18next instance and what it needs before the first render. Kept apart from the
 * index so the lazily loaded engine can reach the instance without importing the index back.
 */
import i18next from 'i18next';
import { initReactI18next } from 'react-i18next';
// Only the sections the sign-in screen and the tab shells need (tooling/startTexts.ts); the
// whole English table is a built-in table like the others, so the start-up script stays small.
import startTexts from 'virtual:start-texts';
import { systemLocales } from '../api/language';
import { BUNDLED_LOCALES, type BundledLocale } from './available';
import { readStoredLocaleNow } from './storedLocale';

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
  // English is the fallback of every text. The start-up script carries the few sections that
  // let a guest sign in even if a table cannot load; the whole English table and the start
  // language's load before the first render (main.tsx), the others on demand.
  resources: { en: { translation: startTexts } },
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
  en: () => import('../../locales/en.json'),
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
