import { describe, expect, it } from 'vitest';
import type { CredentialNotice } from './credentialNotices';
import { createHostSessionStore, type SessionSecrets } from './hostSessionStore';
import type { StoredSession } from './originSessionStore';
import { decodeSessionRecord, encodeSessionRecord } from './sessionRecord';

type Fault = 'unavailable' | 'refused';
const hostError = (fault: Fault) => Object.assign(new Error(`store ${fault}`), { code: `secret_store_${fault}` });

/** A credential store in memory that can be made to fail, and the origin storage an earlier version wrote. */
function setup(options: { stored?: string | null; legacy?: StoredSession | null; fails?: Partial<Record<keyof SessionSecrets, Fault>> } = {}) {
  let stored = options.stored ?? null;
  let legacy = options.legacy ?? null;
  const fails = { ...options.fails };
  const notices: CredentialNotice[] = [];
  const log: string[] = [];
  const secrets: SessionSecrets = {
    read: async () => {
      log.push('read');
      if (fails.read) throw hostError(fails.read);
      return stored;
    },
    write: async (value) => {
      log.push('write');
      if (fails.write) throw hostError(fails.write);
      stored = value;
    },
    remove: async () => {
      log.push('remove');
      if (fails.remove) throw hostError(fails.remove);
      stored = null;
    },
  };
  const store = createHostSessionStore({
    secrets: async () => secrets,
    legacy: { peek: () => legacy, forget: () => void (legacy = null) },
    notify: (n) => notices.push(n),
  });
  return { store, notices, log, fails, stored: () => (stored === null ? null : decodeSessionRecord(stored)), legacy: () => legacy };
}

const session = (token: string, expiresAt: number | null = 1_700_000_000_000): StoredSession => ({ token, expiresAt });

describe('the session record', () => {
  it('reads back what it wrote', () => {
    expect(decodeSessionRecord(encodeSessionRecord(session('tok')))).toEqual(session('tok'));
    expect(decodeSessionRecord(encodeSessionRecord(session('tok', null)))).toEqual(session('tok', null));
  });

  it.each([
    ['not JSON', 'tok-in-the-clear'],
    ['truncated JSON', '{"v":1,"access_token":"t'],
    ['JSON null', 'null'],
    ['another version', '{"v":2,"access_token":"t","expires_at":1}'],
    ['no token', '{"v":1,"expires_at":1}'],
    ['an empty token', '{"v":1,"access_token":"","expires_at":1}'],
    ['an expiry that is text', '{"v":1,"access_token":"t","expires_at":"soon"}'],
  ])('%s is no session', (_case, text) => {
    expect(decodeSessionRecord(text)).toBeNull();
  });
});

describe('the session inside the Host', () => {
  it('keeps the session in the credential store and reads the store only once', async () => {
    const s = setup({ stored: encodeSessionRecord(session('kept')) });
    expect(await s.store.getAccessToken()).toBe('kept');
    expect(await s.store.getExpiresAt()).toBe(1_700_000_000_000);
    await s.store.setAccessToken('next', 1_800_000_000_000.4);
    expect(s.stored()).toEqual(session('next', 1_800_000_000_000));
    expect(await s.store.getAccessToken()).toBe('next');
    expect(s.log).toEqual(['read', 'write']);
    expect(s.notices).toEqual([]);
  });

  it.each<[string, Parameters<typeof setup>[0], string | null, StoredSession | null]>([
    ['a token left in origin storage is moved into the store', { legacy: session('old') }, 'old', session('old')],
    ['the store wins over a leftover of an interrupted move', { stored: encodeSessionRecord(session('moved')), legacy: session('old') }, 'moved', session('moved')],
    ['nothing anywhere is signed out', {}, null, null],
  ])('%s, and origin storage is emptied', async (_case, options, token, storedAfter) => {
    const s = setup(options);
    expect(await s.store.getAccessToken()).toBe(token);
    expect(s.stored()).toEqual(storedAfter);
    expect(s.legacy()).toBeNull();
    expect(s.notices).toEqual([]);
  });

  it.each<[string, Parameters<typeof setup>[0], string | null, CredentialNotice[]]>([
    ['a store that does not answer at start keeps a moved token for this run only', { legacy: session('old'), fails: { read: 'unavailable' } }, 'old', ['unavailable']],
    ['a locked store at start leaves the user signed out', { stored: encodeSessionRecord(session('x')), fails: { read: 'refused' } }, null, ['refused']],
    ['a store that takes no writes still moves the token out of the clear', { legacy: session('old'), fails: { write: 'unavailable' } }, 'old', ['unavailable']],
    ['a stored record that fails to decode signs out and is removed', { stored: 'garbage' }, null, ['unreadable']],
    ['an unreadable record gives way to a token left in origin storage', { stored: 'garbage', legacy: session('old') }, 'old', ['unreadable']],
  ])('%s', async (_case, options, token, notices) => {
    const s = setup(options);
    expect(await s.store.getAccessToken()).toBe(token);
    expect(s.notices).toEqual(notices);
    expect(s.legacy()).toBeNull();
  });

  it('a store that does not answer at start, with nothing to keep, says so at the sign-in rather than before', async () => {
    const s = setup({ fails: { read: 'unavailable', write: 'unavailable' } });
    expect(await s.store.getAccessToken()).toBeNull();
    expect(s.notices).toEqual([]);
    await s.store.setAccessToken('mem', 5);
    expect(s.notices).toEqual(['unavailable']);
  });

  it('a failing write keeps the session in memory and says so, never rejecting the sign-in', async () => {
    const s = setup({ fails: { write: 'unavailable' } });
    await expect(s.store.setAccessToken('mem', 5)).resolves.toBeUndefined();
    expect(await s.store.getAccessToken()).toBe('mem');
    expect(s.notices).toEqual(['unavailable']);
    expect(s.legacy()).toBeNull();
  });

  it('a refresh applies only to the session it started from', async () => {
    const s = setup({ stored: encodeSessionRecord(session('a')) });
    expect(await s.store.replaceAccessToken('other', 'b', 9)).toBe(false);
    expect(await s.store.replaceAccessToken('a', 'b', 9)).toBe(true);
    expect(s.stored()).toEqual(session('b', 9));
  });

  it('sign-out removes the session from the store, after a write still under way', async () => {
    const s = setup();
    const signIn = s.store.setAccessToken('t', 1);
    const signOut = s.store.clear();
    await Promise.all([signIn, signOut]);
    expect(s.log).toEqual(['read', 'write', 'remove']);
    expect(s.stored()).toBeNull();
    expect(await s.store.getAccessToken()).toBeNull();
  });

  it('a sign-out the store refuses rejects, so the caller can say it; the session is gone from memory', async () => {
    const s = setup({ stored: encodeSessionRecord(session('t')), fails: { remove: 'refused' } });
    await expect(s.store.clear()).rejects.toMatchObject({ code: 'secret_store_refused' });
    expect(await s.store.getAccessToken()).toBeNull();
  });
});
