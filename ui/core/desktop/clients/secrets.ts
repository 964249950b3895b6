import { invoke } from '../bridge';

/** The one entry the page keeps in the operating system's credential store. */
export const SESSION_SECRET_KEY = 'zentia.auth.session';

/** The stored session record's text, or null when none is stored. */
export function readSession(): Promise<string | null> {
  return invoke<string | null>('secrets.read', { key: SESSION_SECRET_KEY });
}

export function writeSession(value: string): Promise<void> {
  return invoke<void>('secrets.write', { key: SESSION_SECRET_KEY, value });
}

export function deleteSession(): Promise<void> {
  return invoke<void>('secrets.delete', { key: SESSION_SECRET_KEY });
}
