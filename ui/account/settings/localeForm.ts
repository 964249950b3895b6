import type { CabinetPreferences } from '../../core/i18n/cabinetPreferences';

export const MAX_CUSTOMER_LOCALES = 20;

export interface LocaleForm {
  locale: string;
  timezone: string;
  currencyId: number | null;
  customerLocales: string[];
}

export const EMPTY_LOCALE_FORM: LocaleForm = { locale: '', timezone: '', currencyId: null, customerLocales: [] };

export function localeFormFrom(prefs: CabinetPreferences): LocaleForm {
  return {
    locale: prefs.locale,
    timezone: prefs.timezone ?? '',
    currencyId: prefs.currency_id ?? null,
    customerLocales: [...(prefs.customer_locales ?? [])],
  };
}

const sameSet = (a: readonly string[], b: readonly string[]) => {
  const left = new Set(a);
  const right = new Set(b);
  return left.size === right.size && [...left].every((code) => right.has(code));
};

/** Whether the form differs from the loaded preferences; the customer languages compare as a set. */
export function localeFormChanged(form: LocaleForm, prefs: CabinetPreferences | undefined): boolean {
  if (!prefs) return false;
  return (
    form.locale !== prefs.locale ||
    form.timezone !== (prefs.timezone ?? '') ||
    form.currencyId !== (prefs.currency_id ?? null) ||
    !sameSet(form.customerLocales, prefs.customer_locales ?? [])
  );
}

export function localeSaveBody(form: LocaleForm): CabinetPreferences {
  return { locale: form.locale, timezone: form.timezone, currency_id: form.currencyId, customer_locales: form.customerLocales };
}

/** The languages offered in a sheet: a chosen code the list lacks comes first, under its own code. */
export function languageOptions(languages: readonly { code: string; name: string }[], chosen: string) {
  const options = languages.map((l) => ({ id: l.code, label: l.name, hint: l.code }));
  if (chosen && !languages.some((l) => l.code === chosen)) options.unshift({ id: chosen, label: chosen, hint: chosen });
  return options;
}

export function languageName(languages: readonly { code: string; name: string }[] | undefined, code: string): string {
  return languages?.find((l) => l.code === code)?.name ?? code;
}
