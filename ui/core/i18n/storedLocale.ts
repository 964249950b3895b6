import { mmkv, MMKV_PREFIX, originStorage } from '../storage';

/** The `mmkv` key of the locale the user or the cabinet chose last. */
export const LOCALE_KEY = 'zentia.app.locale';

/**
 * The chosen locale, read at once: the first render must already be in it when it is built in,
 * so the window does not flash the system language first.
 */
export function readStoredLocaleNow(): string | null {
  try {
    const code = originStorage()?.getItem(MMKV_PREFIX + LOCALE_KEY) ?? null;
    return code ? code : null;
  } catch {
    return null;
  }
}

export async function readStoredLocale(): Promise<string | null> {
  const code = await mmkv.getString(LOCALE_KEY);
  return code ? code : null;
}

export async function storeLocale(code: string): Promise<void> {
  await mmkv.setString(LOCALE_KEY, code);
}
