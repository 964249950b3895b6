import { create } from 'zustand';
import { queryClient } from '../query/queryClient';
import { mmkv, ORGANIZER_KEY, secureStorage, USER_KEY } from '../storage';
import { asOrganizer, asUser, type Organizer, type SessionPayload, type User } from './session';

export type SessionStatus = 'unknown' | 'guest' | 'authenticated';

export interface AuthState {
  status: SessionStatus;
  user: User | null;
  organizer: Organizer | null;
  hydrate: () => Promise<void>;
  setSession: (session: SessionPayload) => Promise<void>;
  setProfile: (user: User | null, organizer: Organizer | null) => Promise<void>;
  clear: () => Promise<void>;
}

/** Provider sign-out; no provider keeps a session of its own in this build. */
async function signOutOfProviders(): Promise<void> {}

export const useAuthStore = create<AuthState>()((set) => ({
  status: 'unknown',
  user: null,
  organizer: null,

  // The stored expiry is not consulted: an expired token shows itself by the first 401.
  async hydrate() {
    const token = await secureStorage.getAccessToken();
    if (!token) {
      set({ status: 'guest', user: null, organizer: null });
      return;
    }
    const [user, organizer] = await Promise.all([mmkv.getJSON(USER_KEY), mmkv.getJSON(ORGANIZER_KEY)]);
    set({ status: 'authenticated', user: asUser(user), organizer: asOrganizer(organizer) });
  },

  // The session is stored as one unit: the token, which makes the next start signed in, goes
  // last, and any failing write (a full origin storage) takes back what was written before the
  // error rejects. The status changes only after, so the user stays on the sign-in screen.
  async setSession(session) {
    try {
      await mmkv.setJSON(USER_KEY, session.user);
      await mmkv.setJSON(ORGANIZER_KEY, session.organizer);
      await secureStorage.setAccessToken(session.access_token, Date.now() + session.expires_in * 1000);
    } catch (error) {
      await Promise.allSettled([secureStorage.clear(), mmkv.delete(USER_KEY), mmkv.delete(ORGANIZER_KEY)]);
      throw error;
    }
    set({ status: 'authenticated', user: session.user, organizer: session.organizer });
  },

  async setProfile(user, organizer) {
    await Promise.all([mmkv.setJSON(USER_KEY, user), mmkv.setJSON(ORGANIZER_KEY, organizer)]);
    set({ user, organizer });
  },

  async clear() {
    const removals = await Promise.allSettled([
      secureStorage.clear(),
      mmkv.delete(USER_KEY),
      mmkv.delete(ORGANIZER_KEY),
      signOutOfProviders(),
    ]);
    // Signing out always reaches the guest state, even when the storage refused a removal.
    set({ status: 'guest', user: null, organizer: null });
    // The next account on this computer must not see the previous one's cached data.
    await queryClient.cancelQueries();
    queryClient.clear();
    const failed = removals.find((r): r is PromiseRejectedResult => r.status === 'rejected');
    if (failed) throw failed.reason;
  },
}));
