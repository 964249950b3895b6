import { describe, expect, it, vi } from 'vitest';

// A fresh module each time: the shared test setup has already loaded every built-in table.
async function freshI18n() {
  vi.resetModules();
  const index = await import('./index');
  const tables = await import('./languageTables');
  return { ...index, ...tables };
}

describe('built-in tables loaded on demand', () => {
  it('start with English only and keep texts the cache or service gave the language', async () => {
    const { i18n, loadBuiltInTable, mergeIntoLanguage } = await freshI18n();
    expect(i18n.hasResourceBundle('sr', 'translation')).toBe(false);
    mergeIntoLanguage('sr', { common: { retry: 'Server text' } });
    await Promise.all([loadBuiltInTable('sr'), loadBuiltInTable('sr')]);
    expect(i18n.getResource('sr', 'translation', 'common.retry')).toBe('Server text');
    expect(i18n.getResource('sr', 'translation', 'common.cancel')).toBeTruthy();
  });

  it('does nothing for English and for locales that only the service has', async () => {
    const { loadBuiltInTable } = await freshI18n();
    await expect(loadBuiltInTable('en')).resolves.toBeUndefined();
    await expect(loadBuiltInTable('de')).resolves.toBeUndefined();
  });
});
