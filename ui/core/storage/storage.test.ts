import { describe, expect, it, vi } from 'vitest';
import { mmkv, secureStorage } from './index';

const raw = () => window.localStorage;

describe('mmkv', () => {
  it('stores under the doubled prefix that earlier versions wrote', async () => {
    await mmkv.setJSON('zentia.auth.user', { id: 1, name: 'Ana' });
    expect(raw().getItem('zentia.app.zentia.auth.user')).toBe('{"id":1,"name":"Ana"}');
    await mmkv.setString('i18n.lastSyncAt', '1700000000000');
    expect(raw().getItem('zentia.app.i18n.lastSyncAt')).toBe('1700000000000');
    expect(await mmkv.getJSON('zentia.auth.user')).toEqual({ id: 1, name: 'Ana' });
    await mmkv.delete('zentia.auth.user');
    expect(raw().getItem('zentia.app.zentia.auth.user')).toBeNull();
  });

  it.each([
    ['an absent key', null],
    ['an empty text', ''],
    ['the text "undefined"', 'undefined'],
    ['truncated JSON', '{"id":1,"na'],
    ['plain words', 'hello'],
  ])('getJSON of %s gives null', async (_case, text) => {
    if (text !== null) raw().setItem('zentia.app.k', text);
    expect(await mmkv.getJSON('k')).toBeNull();
  });

  it('keeps JSON scalars and null readable', async () => {
    await mmkv.setJSON('n', 5);
    await mmkv.setJSON('z', null);
    await mmkv.setJSON('u', undefined);
    expect([await mmkv.getJSON('n'), await mmkv.getJSON('z'), await mmkv.getJSON('u')]).toEqual([5, null, null]);
  });

  it('passes a failing write of the storage itself to the caller', async () => {
    const quota = new DOMException('full', 'QuotaExceededError');
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw quota;
    });
    await expect(mmkv.setString('k', 'v')).rejects.toBe(quota);
    await expect(mmkv.setJSON('k', {})).rejects.toBe(quota);
    await expect(secureStorage.setAccessToken('t', 1)).rejects.toBe(quota);
  });
});

describe('secureStorage', () => {
  it('stores the token and its expiry as decimal text', async () => {
    await secureStorage.setAccessToken('tok-1', 1_700_000_000_123);
    expect(raw().getItem('zentia.secure.zentia.auth.access_token')).toBe('tok-1');
    expect(raw().getItem('zentia.secure.zentia.auth.expires_at')).toBe('1700000000123');
    expect(await secureStorage.getAccessToken()).toBe('tok-1');
    expect(await secureStorage.getExpiresAt()).toBe(1_700_000_000_123);
  });

  it.each([
    ['absent', null],
    ['empty', ''],
    ['not a number', 'soon'],
  ])('getExpiresAt of an %s value gives null, not 0', async (_case, text) => {
    if (text !== null) raw().setItem('zentia.secure.zentia.auth.expires_at', text);
    expect(await secureStorage.getExpiresAt()).toBeNull();
  });

  it('clear removes both keys and leaves mmkv untouched', async () => {
    await secureStorage.setAccessToken('tok', 5);
    await mmkv.setJSON('zentia.auth.user', { id: 1 });
    await secureStorage.clear();
    expect(await secureStorage.getAccessToken()).toBeNull();
    expect(await secureStorage.getExpiresAt()).toBeNull();
    expect(await mmkv.getJSON('zentia.auth.user')).toEqual({ id: 1 });
  });
});

describe('without an origin storage', () => {
  it('reads null and ignores writes and removals', async () => {
    const descriptor = Object.getOwnPropertyDescriptor(window, 'localStorage');
    Object.defineProperty(window, 'localStorage', {
      configurable: true,
      get() {
        throw new DOMException('denied', 'SecurityError');
      },
    });
    try {
      await mmkv.setString('k', 'v');
      expect(await mmkv.getString('k')).toBeNull();
      await secureStorage.setAccessToken('t', 1);
      expect(await secureStorage.getAccessToken()).toBeNull();
      await expect(mmkv.delete('k')).resolves.toBeUndefined();
      await expect(secureStorage.clear()).resolves.toBeUndefined();
    } finally {
      if (descriptor) Object.defineProperty(window, 'localStorage', descriptor);
    }
  });
});
