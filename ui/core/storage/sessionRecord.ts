import type { StoredSession } from './originSessionStore';

/**
 * The session as one text in the credential store. Read at start-up without the schema library,
 * so the first request does not wait for it.
 */
const VERSION = 1;

export function encodeSessionRecord(session: StoredSession): string {
  return JSON.stringify({ v: VERSION, access_token: session.token, expires_at: session.expiresAt });
}

/** The stored session, or null when the text is not a record this version wrote. */
export function decodeSessionRecord(text: string): StoredSession | null {
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    return null;
  }
  if (typeof value !== 'object' || value === null) return null;
  const record = value as Record<string, unknown>;
  const { v, access_token: token, expires_at: expiresAt } = record;
  if (v !== VERSION || typeof token !== 'string' || token === '') return null;
  if (expiresAt !== null && (typeof expiresAt !== 'number' || !Number.isFinite(expiresAt))) return null;
  return { token, expiresAt };
}
