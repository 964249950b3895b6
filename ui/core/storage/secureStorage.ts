import { isDesktopHost } from '../desktop/isDesktopHost';
// Loaded with the page rather than on demand: the first request of every start waits for the session.
import { deleteSession, readSession, writeSession } from '../desktop/clients/secrets';
import { reportCredentialNotice } from './credentialNotices';
import { createHostSessionStore, type HostSessionStore } from './hostSessionStore';
import { originSessionStore } from './originSessionStore';

export { SECURE_PREFIX, ACCESS_TOKEN_KEY, EXPIRES_AT_KEY } from './originSessionStore';

let hostStore: HostSessionStore | null = null;

function hostSessionStore(): HostSessionStore {
  hostStore ??= createHostSessionStore({
    secrets: async () => ({ read: readSession, write: writeSession, remove: deleteSession }),
    legacy: originSessionStore,
    notify: reportCredentialNotice,
  });
  return hostStore;
}

/** Inside the Host the operating system's credential store; in a plain browser, origin storage. */
const active = () => (isDesktopHost() ? hostSessionStore() : originSessionStore);

/** Store for the session credential. */
export const secureStorage = {
  getAccessToken: (): Promise<string | null> => active().getAccessToken(),
  setAccessToken: (token: string, expiresAt: number): Promise<void> => active().setAccessToken(token, expiresAt),
  /**
   * Stores `token` only while `expected` is still the stored token; false when the session
   * changed meanwhile (signed out, or another account signed in).
   */
  replaceAccessToken: (expected: string, token: string, expiresAt: number): Promise<boolean> =>
    active().replaceAccessToken(expected, token, expiresAt),
  getExpiresAt: (): Promise<number | null> => active().getExpiresAt(),
  clear: (): Promise<void> => active().clear(),
};
