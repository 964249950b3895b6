import { originStorage } from './originStorage';

/** Where a plain browser keeps the session credential: two keys under this prefix in origin storage. */
export const SECURE_PREFIX = 'zentia.secure.';
export const ACCESS_TOKEN_KEY = 'zentia.auth.access_token';
export const EXPIRES_AT_KEY = 'zentia.auth.expires_at';

const stored = (key: string) => SECURE_PREFIX + key;

export interface StoredSession {
  token: string;
  /** Milliseconds since the epoch; null when unknown. */
  expiresAt: number | null;
}

function readExpiresAt(storage: Storage): number | null {
  const text = storage.getItem(stored(EXPIRES_AT_KEY));
  if (text === null || text.trim() === '') return null;
  const value = Number(text);
  return Number.isFinite(value) ? value : null;
}

/** The session credential in origin storage: the plain browser's store, and what earlier desktop versions left. */
export const originSessionStore = {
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
    const storage = originStorage();
    return storage ? readExpiresAt(storage) : null;
  },
  async clear(): Promise<void> {
    const storage = originStorage();
    if (!storage) return;
    storage.removeItem(stored(ACCESS_TOKEN_KEY));
    storage.removeItem(stored(EXPIRES_AT_KEY));
  },
  /** What is stored, read at once (synchronously, so a move out of it cannot interleave). */
  peek(): StoredSession | null {
    const storage = originStorage();
    const token = storage?.getItem(stored(ACCESS_TOKEN_KEY));
    return storage && token ? { token, expiresAt: readExpiresAt(storage) } : null;
  },
  /** Removes both keys at once. */
  forget(): void {
    const storage = originStorage();
    storage?.removeItem(stored(ACCESS_TOKEN_KEY));
    storage?.removeItem(stored(EXPIRES_AT_KEY));
  },
};
