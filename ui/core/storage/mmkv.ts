import { originStorage } from './originStorage';

/** Store for ordinary values; every key lives under this prefix in origin storage. */
export const MMKV_PREFIX = 'zentia.app.';

const stored = (key: string) => MMKV_PREFIX + key;

function parseJSON(text: string | null): unknown {
  if (text === null || text === '') return null;
  try {
    return JSON.parse(text) as unknown;
  } catch {
    return null;
  }
}

// Errors of the storage itself (a full origin storage) reach the caller on purpose: the
// callers decide whether losing a write matters.
export const mmkv = {
  async getString(key: string): Promise<string | null> {
    return originStorage()?.getItem(stored(key)) ?? null;
  },
  async setString(key: string, value: string): Promise<void> {
    originStorage()?.setItem(stored(key), value);
  },
  async getJSON<T = unknown>(key: string): Promise<T | null> {
    // The caller validates the shape; unreadable text counts as nothing stored.
    return parseJSON(originStorage()?.getItem(stored(key)) ?? null) as T | null;
  },
  async setJSON(key: string, value: unknown): Promise<void> {
    const text = JSON.stringify(value);
    // JSON.stringify(undefined) is undefined; storing it would write the text "undefined".
    originStorage()?.setItem(stored(key), text === undefined ? 'null' : text);
  },
  async delete(key: string): Promise<void> {
    originStorage()?.removeItem(stored(key));
  },
};
