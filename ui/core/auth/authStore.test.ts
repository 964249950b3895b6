import { beforeEach, describe, expect, it, vi } from 'vitest';
import { queryClient } from '../query/queryClient';
import { mmkv, secureStorage } from '../storage';
import { useAuthStore } from './authStore';

const raw = () => window.localStorage;
const user = { id: 7, name: 'Ana Petrović', email: 'ana@zentia.test' };
const organizer = { id: 3, title: 'Ana Events' };

beforeEach(() => {
  useAuthStore.setState({ status: 'unknown', user: null, organizer: null });
  queryClient.clear();
});

describe('hydrate', () => {
  it.each<[string, Record<string, string>, { status: string; user: unknown; organizer: unknown }]>([
    ['nothing stored', {}, { status: 'guest', user: null, organizer: null }],
    [
      'token, user and organizer',
      {
        'zentia.secure.zentia.auth.access_token': 'tok',
        'zentia.app.zentia.auth.user': JSON.stringify(user),
        'zentia.app.zentia.auth.organizer': JSON.stringify(organizer),
      },
      { status: 'authenticated', user, organizer },
    ],
    ['a token but no stored user', { 'zentia.secure.zentia.auth.access_token': 'tok' }, { status: 'authenticated', user: null, organizer: null }],
    [
      'unreadable user JSON',
      { 'zentia.secure.zentia.auth.access_token': 'tok', 'zentia.app.zentia.auth.user': '{"id":', 'zentia.app.zentia.auth.organizer': 'null' },
      { status: 'authenticated', user: null, organizer: null },
    ],
    [
      'stored values of the wrong shape',
      { 'zentia.secure.zentia.auth.access_token': 'tok', 'zentia.app.zentia.auth.user': '"Ana"', 'zentia.app.zentia.auth.organizer': '[1,2]' },
      { status: 'authenticated', user: null, organizer: null },
    ],
    ['a stored user without a token is ignored', { 'zentia.app.zentia.auth.user': JSON.stringify(user) }, { status: 'guest', user: null, organizer: null }],
    ['an expired token still counts until the service refuses it', { 'zentia.secure.zentia.auth.access_token': 'old', 'zentia.secure.zentia.auth.expires_at': '1' }, { status: 'authenticated', user: null, organizer: null }],
  ])('%s', async (_case, stored, expected) => {
    for (const [k, v] of Object.entries(stored)) raw().setItem(k, v);
    await useAuthStore.getState().hydrate();
    const { status, user: u, organizer: o } = useAuthStore.getState();
    expect({ status, user: u, organizer: o }).toEqual(expected);
  });

  it('leaves a stored user without a token in storage', async () => {
    raw().setItem('zentia.app.zentia.auth.user', JSON.stringify(user));
    await useAuthStore.getState().hydrate();
    expect(raw().getItem('zentia.app.zentia.auth.user')).toBe(JSON.stringify(user));
  });
});

describe('setSession, setProfile, clear', () => {
  it('setSession stores everything and becomes authenticated', async () => {
    const before = Date.now();
    await useAuthStore.getState().setSession({ access_token: 'tok', expires_in: 60, user, organizer: null });
    expect(useAuthStore.getState()).toMatchObject({ status: 'authenticated', user, organizer: null });
    expect(await secureStorage.getAccessToken()).toBe('tok');
    const expiresAt = (await secureStorage.getExpiresAt())!;
    expect(expiresAt).toBeGreaterThanOrEqual(before + 60_000);
    expect(expiresAt).toBeLessThanOrEqual(Date.now() + 60_000);
    expect(await mmkv.getJSON('zentia.auth.user')).toEqual(user);
    expect(raw().getItem('zentia.app.zentia.auth.organizer')).toBe('null');
  });

  it('a failing write rejects setSession before the status changes', async () => {
    useAuthStore.setState({ status: 'guest' });
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    await expect(useAuthStore.getState().setSession({ access_token: 't', expires_in: 1, user, organizer })).rejects.toThrow('full');
    expect(useAuthStore.getState().status).toBe('guest');
  });

  it.each([
    ['the user record', 'zentia.app.zentia.auth.user'],
    ['the organizer record', 'zentia.app.zentia.auth.organizer'],
    ['the token', 'zentia.secure.zentia.auth.access_token'],
    ['the expiry', 'zentia.secure.zentia.auth.expires_at'],
  ])('a full storage refusing %s leaves no part of the session behind', async (_case, refusedKey) => {
    useAuthStore.setState({ status: 'guest' });
    const setItem = Storage.prototype.setItem;
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(function (this: Storage, key: string, value: string) {
      if (key === refusedKey) throw new DOMException('full', 'QuotaExceededError');
      setItem.call(this, key, value);
    });
    await expect(useAuthStore.getState().setSession({ access_token: 't', expires_in: 60, user, organizer })).rejects.toThrow('full');
    vi.restoreAllMocks();
    expect(Object.keys(raw()).filter((k) => k.includes('zentia.auth.'))).toEqual([]);
    // The next start is a guest, not "signed in" without a user.
    await useAuthStore.getState().hydrate();
    expect(useAuthStore.getState().status).toBe('guest');
  });

  it('setProfile replaces user and organizer and keeps the status', async () => {
    useAuthStore.setState({ status: 'authenticated', user, organizer });
    const renamed = { ...user, name: 'Ana P.' };
    await useAuthStore.getState().setProfile(renamed, null);
    expect(useAuthStore.getState()).toMatchObject({ status: 'authenticated', user: renamed, organizer: null });
    expect(await mmkv.getJSON('zentia.auth.user')).toEqual(renamed);
  });

  it('clear removes the session from storage and becomes guest', async () => {
    await useAuthStore.getState().setSession({ access_token: 'tok', expires_in: 60, user, organizer });
    await mmkv.setString('zentia.app.locale', 'sr');
    await useAuthStore.getState().clear();
    expect(useAuthStore.getState()).toMatchObject({ status: 'guest', user: null, organizer: null });
    expect(await secureStorage.getAccessToken()).toBeNull();
    expect(await secureStorage.getExpiresAt()).toBeNull();
    expect(raw().getItem('zentia.app.zentia.auth.user')).toBeNull();
    expect(raw().getItem('zentia.app.zentia.auth.organizer')).toBeNull();
    expect(await mmkv.getString('zentia.app.locale')).toBe('sr');
  });

  it("clear empties the server-state cache so the next account never sees the previous one's data", async () => {
    useAuthStore.setState({ status: 'authenticated', user, organizer });
    queryClient.setQueryData(['orders', 'list', { page: 1 }], [{ id: 'previous-account-order' }]);
    queryClient.setQueryData(['events', 'detail', 'e1'], { name: 'Previous account event' });
    let resolveSlow!: (v: string) => void;
    const slow = queryClient.fetchQuery({ queryKey: ['buyers'], queryFn: () => new Promise<string>((r) => (resolveSlow = r)) });
    slow.catch(() => {});
    await useAuthStore.getState().clear();
    resolveSlow('late answer for the previous account');
    await Promise.resolve();
    expect(queryClient.getQueryCache().getAll()).toHaveLength(0);
    expect(queryClient.getQueryData(['orders', 'list', { page: 1 }])).toBeUndefined();
    expect(queryClient.getQueryData(['buyers'])).toBeUndefined();
  });

  it('clear still signs out when the storage refuses a removal, and reports it', async () => {
    useAuthStore.setState({ status: 'authenticated', user, organizer });
    queryClient.setQueryData(['events'], [1]);
    vi.spyOn(Storage.prototype, 'removeItem').mockImplementation(() => {
      throw new Error('storage broken');
    });
    await expect(useAuthStore.getState().clear()).rejects.toThrow('storage broken');
    expect(useAuthStore.getState().status).toBe('guest');
    expect(queryClient.getQueryData(['events'])).toBeUndefined();
  });
});
