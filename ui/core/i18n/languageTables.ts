import { i18n } from './instance';
import { mergeTables, type TranslationTable } from './table';

const NAMESPACE = 'translation';

export function hasLanguageTable(code: string): boolean {
  return i18n.hasResourceBundle(code, NAMESPACE);
}

/** Lays a table over the language's current one; the texts on screen follow. */
export function mergeIntoLanguage(code: string, table: unknown): void {
  const existing = (i18n.getResourceBundle(code, NAMESPACE) as TranslationTable | undefined) ?? {};
  i18n.addResourceBundle(code, NAMESPACE, mergeTables(existing, table), false, true);
}
