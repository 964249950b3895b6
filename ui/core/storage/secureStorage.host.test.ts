import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeBridge, type FakeBridge } from '../desktop/fakeBridge';

const SESSION_KEY = 'zentia.auth.session';
const raw = () => window.localStorage;

// A fresh page: the facade keeps the Host's session in memory per page.
async function freshPage() {
  vi.resetModules();
  const storage = await import('./index');
  const notices = await import('./credentialNotices');
  const seen: string[] = [];
  notices.onCredentialNotice((n) => seen.push(n));
  return { ...storage, seen };
}

describe('secureStorage inside the Host', () => {
  let keychain: Map<string, string>;
  let bridge: FakeBridge;
  let storeAnswers: boolean;
  beforeEach(() => {
    keychain = new Map();
    storeAnswers = true;
    bridge = installFakeBridge((cmd, args) => {
      const key = String(args?.key);
      if (!cmd.startsWith('secrets.')) return null;
      if (!storeAnswers) throw Object.assign(new Error('no credential store answers'), { code: 'secret_store_unavailable' });
      if (cmd === 'secrets.read') return keychain.get(key) ?? null;
      if (cmd === 'secrets.write') keychain.set(key, String(args?.value));
      if (cmd === 'secrets.delete') keychain.delete(key);
      return null;
    });
  });
  afterEach(() => bridge.remove());

  it('moves an old token out of origin storage into the credential store once', async () => {
    raw().setItem('zentia.secure.zentia.auth.access_token', 'legacy-tok');
    raw().setItem('zentia.secure.zentia.auth.expires_at', '1700000000000');
    const page = await freshPage();
    expect(await page.secureStorage.getAccessToken()).toBe('legacy-tok');
    expect(raw().getItem('zentia.secure.zentia.auth.access_token')).toBeNull();
    expect(raw().getItem('zentia.secure.zentia.auth.expires_at')).toBeNull();
    expect(JSON.parse(keychain.get(SESSION_KEY)!)).toEqual({ v: 1, access_token: 'legacy-tok', expires_at: 1_700_000_000_000 });

    const next = await freshPage();
    expect(await next.secureStorage.getAccessToken()).toBe('legacy-tok');
    expect(bridge.calls.filter((c) => c.cmd === 'secrets.write')).toHaveLength(1);
  });

  it('never writes the token to origin storage, and sign-out removes it from the store', async () => {
    const page = await freshPage();
    await page.secureStorage.setAccessToken('tok', 1_700_000_000_000);
    expect(JSON.stringify({ ...raw() })).not.toContain('tok');
    expect(keychain.has(SESSION_KEY)).toBe(true);
    await page.secureStorage.clear();
    expect(keychain.has(SESSION_KEY)).toBe(false);
  });

  it('without a credential store the session lasts this page only, and the user is told once', async () => {
    storeAnswers = false;
    const page = await freshPage();
    await page.secureStorage.setAccessToken('tok', 1);
    await page.secureStorage.setAccessToken('tok-2', 2);
    expect(await page.secureStorage.getAccessToken()).toBe('tok-2');
    expect(JSON.stringify({ ...raw() })).not.toContain('tok');
    expect(page.seen).toEqual(['unavailable']);

    storeAnswers = true;
    const next = await freshPage();
    expect(await next.secureStorage.getAccessToken()).toBeNull();
  });

  it('asks the Host by the command names of its table', async () => {
    const page = await freshPage();
    await page.secureStorage.getAccessToken();
    await page.secureStorage.setAccessToken('t', 1);
    await page.secureStorage.clear();
    expect(bridge.calls.map((c) => [c.cmd, c.args?.key])).toEqual([
      ['secrets.read', SESSION_KEY],
      ['secrets.write', SESSION_KEY],
      ['secrets.delete', SESSION_KEY],
    ]);
  });
});
