/** The locale codes the UI can show for the life of the page: the built-in ones and every code the service listed. */

export const BUNDLED_LOCALES = ['ru', 'en', 'sr'] as const;
export type BundledLocale = (typeof BUNDLED_LOCALES)[number];

const available = new Set<string>(BUNDLED_LOCALES);

export function markLocaleAvailable(code: string): void {
  if (code) available.add(code);
}

/** The available locale codes, as a list the caller may change. */
export function getAvailableLocales(): string[] {
  return Array.from(available);
}

export function isLocaleAvailable(code: string | null | undefined): boolean {
  return typeof code === 'string' && code !== '' && available.has(code);
}

/** Back to the built-in set; for tests that start from a fresh page. */
export function resetAvailableLocales(): void {
  available.clear();
  for (const code of BUNDLED_LOCALES) available.add(code);
}
