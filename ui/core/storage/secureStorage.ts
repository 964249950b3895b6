import { originStorage } from './originStorage';

/** Store for the session credential; its two keys live under this prefix in origin storage. */
export const SECURE_PREFIX = 'zentia.secure.';
export const ACCESS_TOKEN_KEY = 'zentia.auth.access_token';
export const EXPIRES_AT_KEY = 'zentia.auth.expires_at';

const stored = (key: string) => SECURE_PREFIX + key;

export const secureStorage = {
  async getAccessToken(): Promise<string | null> {
    return originStorage()?.getItem(stored(ACCESS_TOKEN_KEY)) ?? null;
  },
  async setAccessToken(token: string, expiresAt: number): Promise<void> {
    const storage = originStorage();
    if (!storage) return;
    storage.setItem(stored(ACCESS_TOKEN_KEY), token);
    storage.setItem(stored(EXPIRES_AT_KEY), String(Math.round(expiresAt)));
  },
  /**
   * Stores `token` only while `expected` is still the stored token, checked and written in one
   * step; false when the session changed meanwhile (signed out, or another account signed in).
   */
  async replaceAccessToken(expected: string, token: string, expiresAt: number): Promise<boolean> {
    const storage = originStorage();
    if (!storage || storage.getItem(stored(ACCESS_TOKEN_KEY)) !== expected) return false;
    storage.setItem(stored(ACCESS_TOKEN_KEY), token);
    storage.setItem(stored(EXPIRES_AT_KEY), String(Math.round(expiresAt)));
    return true;
  },
  async getExpiresAt(): Promise<number | null> {
    const text = originStorage()?.getItem(stored(EXPIRES_AT_KEY)) ?? null;
    if (text === null || text.trim() === '') return null;
    const value = Number(text);
    return Number.isFinite(value) ? value : null;
  },
  async clear(): Promise<void> {
    const storage = originStorage();
    if (!storage) return;
    storage.removeItem(stored(ACCESS_TOKEN_KEY));
    storage.removeItem(stored(EXPIRES_AT_KEY));
  },
};
