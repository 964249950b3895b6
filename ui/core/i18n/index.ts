export { BUNDLED_LOCALES, getAvailableLocales, isLocaleAvailable, type BundledLocale } from './available';
export { currentLanguage, FALLBACK_LANGUAGE, i18n, initialLanguage, loadBuiltInTable, startLanguage } from './instance';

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
