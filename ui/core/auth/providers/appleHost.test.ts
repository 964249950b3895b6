import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeBridge, type FakeBridge } from '../../desktop/fakeBridge';
import { appleHostPageUrl, readAppleDeepLink, signInWithAppleInHost } from './appleHost';
import { AppleSignInError } from './errors';

const STATE = '0123456789abcdef0123456789abcdef';

describe('reading the sign-in page answer', () => {
  it.each<[string, string, unknown]>([
    ['a full answer', `zentia://auth/apple?state=${STATE}&id_token=tok&name=Ana%20P&code=c1`, { idToken: 'tok', name: 'Ana P', authorizationCode: 'c1' }],
    ['a blank name becomes null', `zentia://auth/apple?state=${STATE}&id_token=tok&name=%20%20`, { idToken: 'tok', name: null, authorizationCode: null }],
    ['cancelled', 'zentia://auth/apple?error=cancelled', null],
    ['pop-up closed by the person', 'zentia://auth/apple?error=popup_closed_by_user&state=other', null],
  ])('%s', (_case, link, expected) => {
    expect(readAppleDeepLink(link, STATE)).toEqual(expected);
  });

  it.each<[string, string, string]>([
    ['another error', 'zentia://auth/apple?error=invalid_client', 'invalid_client'],
    ['a state of another attempt', `zentia://auth/apple?state=${'f'.repeat(32)}&id_token=tok`, 'State mismatch in Apple callback'],
    ['no state at all', 'zentia://auth/apple?id_token=tok', 'State mismatch in Apple callback'],
    ['no identity token', `zentia://auth/apple?state=${STATE}&code=c1`, 'Apple did not return an identityToken'],
  ])('%s raises "failed"', (_case, link, message) => {
    expect(() => readAppleDeepLink(link, STATE)).toThrow(expect.objectContaining({ name: 'AppleSignInError', reason: 'failed', message }));
  });

  it('builds the page address with the encoded state and no doubled slash', () => {
    expect(appleHostPageUrl('https://auth.zentia.test/desktop/', 'a b')).toBe('https://auth.zentia.test/desktop/apple.html?state=a%20b');
  });
});

describe('Apple sign-in inside the Host', () => {
  let bridge: FakeBridge;
  let order: string[];
  let openAnswer: () => unknown;

  beforeEach(() => {
    order = [];
    openAnswer = () => null;
    let id = 1;
    bridge = installFakeBridge((cmd, args) => {
      order.push(cmd);
      if (cmd === 'event.listen') return id++;
      if (cmd === 'opener.open_url') return openAnswer();
      void args;
      return null;
    });
  });
  afterEach(() => {
    bridge.remove();
    vi.useRealTimers();
  });

  const opened = () => bridge.calls.find((c) => c.cmd === 'opener.open_url')?.args?.url as string | undefined;
  function answer(link: (state: string) => string) {
    const state = new URL(opened()!).searchParams.get('state')!;
    for (const call of bridge.calls.filter((c) => c.cmd === 'event.listen')) {
      bridge.fire(call.args!.handler as number, { event: 'deep-link://new-url', id: 1, payload: ['zentia://other', link(state)] });
    }
  }

  it('listens before it opens the page, and resolves with the answer carrying its own state', async () => {
    const result = signInWithAppleInHost('https://auth.zentia.test');
    await vi.waitFor(() => expect(opened()).toBeDefined());
    expect(order.indexOf('event.listen')).toBeLessThan(order.indexOf('opener.open_url'));
    expect(opened()).toMatch(/^https:\/\/auth\.zentia\.test\/apple\.html\?state=[0-9a-f]{32}$/);
    answer((state) => `zentia://auth/apple?state=${state}&id_token=tok&code=c`);
    await expect(result).resolves.toEqual({ idToken: 'tok', name: null, authorizationCode: 'c' });
    expect(bridge.calls.filter((c) => c.cmd === 'event.unlisten')).toHaveLength(1);
  });

  it('a cancel ends quietly with null', async () => {
    const result = signInWithAppleInHost('https://auth.zentia.test');
    await vi.waitFor(() => expect(opened()).toBeDefined());
    answer(() => 'zentia://auth/apple?error=cancelled');
    await expect(result).resolves.toBeNull();
  });

  it('a forged answer with another state is refused', async () => {
    const result = signInWithAppleInHost('https://auth.zentia.test');
    await vi.waitFor(() => expect(opened()).toBeDefined());
    answer(() => `zentia://auth/apple?state=${STATE}&id_token=forged`);
    await expect(result).rejects.toMatchObject({ reason: 'failed', message: 'State mismatch in Apple callback' });
  });

  it('no answer within the limit raises "Apple sign-in timed out"', async () => {
    const result = signInWithAppleInHost('https://auth.zentia.test', { limitMs: 30 });
    await expect(result).rejects.toEqual(new AppleSignInError('failed', 'Apple sign-in timed out'));
    await expect(result).rejects.toMatchObject({ reason: 'failed' });
  });

  it("the Host refusing to open the page raises its message", async () => {
    openAnswer = () => {
      throw new Error('opener.open_url not allowed by the permission set');
    };
    await expect(signInWithAppleInHost('https://auth.zentia.test', { limitMs: 50 })).rejects.toMatchObject({
      name: 'AppleSignInError',
      reason: 'failed',
      message: 'opener.open_url not allowed by the permission set',
    });
  });

  it('a failing subscription raises its message', async () => {
    bridge.remove();
    bridge = installFakeBridge((cmd) => {
      if (cmd === 'event.listen') throw new Error('events unavailable');
      return null;
    });
    await expect(signInWithAppleInHost('https://auth.zentia.test')).rejects.toMatchObject({ reason: 'failed', message: 'events unavailable' });
    expect(bridge.calls.some((c) => c.cmd === 'opener.open_url')).toBe(false);
  });
});
