import { afterEach, describe, expect, it, vi } from 'vitest';
import { installFakeBridge } from '../desktop/fakeBridge';
import { MMKV_PREFIX } from '../storage';
import { LOCALE_KEY } from './storedLocale';
import { reportStartLanguage } from './startLanguageReport';

afterEach(() => {
  localStorage.clear();
  vi.unstubAllGlobals();
});

describe('telling the Host the next start language', () => {
  it.each([
    { case: 'a stored built-in choice', stored: 'sr', system: ['ru-RU'], told: 'sr' },
    { case: 'nothing stored: the system language', stored: null, system: ['ru-RU', 'en'], told: 'ru' },
    { case: 'nothing stored, a system language without a table: English', stored: null, system: ['de-DE'], told: 'en' },
    // The first render of a language the service added is in the system language until its table comes.
    { case: 'a stored language from the service', stored: 'de', system: ['sr-Latn-RS'], told: 'sr' },
  ])('tells the page’s own first pick: $case', async ({ stored, system, told }) => {
    if (stored) localStorage.setItem(MMKV_PREFIX + LOCALE_KEY, stored);
    vi.stubGlobal('navigator', { ...navigator, languages: system, language: system[0] });
    const bridge = installFakeBridge();
    try {
      await reportStartLanguage();
      expect(bridge.calls).toEqual([{ cmd: 'app.set_start_language', args: { language: told } }]);
    } finally {
      bridge.remove();
    }
  });

  it('tells nothing in a plain browser', async () => {
    await expect(reportStartLanguage()).resolves.toBeUndefined();
  });

  it('a Host that refuses costs nothing but a logged line', async () => {
    const bridge = installFakeBridge(() => {
      throw new Error('invalid_args');
    });
    const logged = vi.spyOn(console, 'error').mockImplementation(() => {});
    try {
      await expect(reportStartLanguage()).resolves.toBeUndefined();
      expect(logged).toHaveBeenCalledWith(expect.stringContaining('start language'));
    } finally {
      bridge.remove();
    }
  });
});
