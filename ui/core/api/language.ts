/** The language the service is asked to answer in (the `X-Language` header). */

const SUPPORTED = ['ru', 'en', 'sr'] as const;
export type RequestLanguage = (typeof SUPPORTED)[number];

const supported = (code: string): code is RequestLanguage => (SUPPORTED as readonly string[]).includes(code);

/** The language subtag of a locale tag such as "sr-Latn-RS" or "ru_RU", in lower case. */
function languageOf(tag: string | undefined): string {
  return (tag ?? '').split(/[-_]/)[0]!.toLowerCase();
}

export function resolveRequestLanguage(uiLanguage: string | undefined, systemLocales: readonly string[]): RequestLanguage {
  const ui = (uiLanguage ?? '').toLowerCase();
  if (supported(ui)) return ui;
  const system = languageOf(systemLocales[0]);
  if (supported(system)) return system;
  return 'en';
}

export function systemLocales(): readonly string[] {
  if (typeof navigator === 'undefined') return [];
  if (navigator.languages && navigator.languages.length > 0) return navigator.languages;
  return navigator.language ? [navigator.language] : [];
}
