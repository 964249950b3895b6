import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { awaitDeepLink } from './awaitDeepLink';
import { installFakeBridge, type FakeBridge } from './fakeBridge';

const EVENT = 'deep-link://new-url';
let bridge: FakeBridge;
let nextEventId = 1;

beforeEach(() => {
  bridge = installFakeBridge((cmd) => (cmd === 'event.listen' ? nextEventId++ : null));
});
afterEach(() => {
  bridge.remove();
  vi.useRealTimers();
});

// Delivers a new-deep-link event to every listener the Host would know of.
function deliver(urls: string[]) {
  for (const call of bridge.calls.filter((c) => c.cmd === 'event.listen')) {
    bridge.fire(call.args!.handler as number, { event: EVENT, id: 1, payload: urls });
  }
}

async function listening() {
  await vi.waitFor(() => expect(bridge.calls.some((c) => c.cmd === 'event.listen')).toBe(true));
  await Promise.resolve();
  await Promise.resolve();
}

function leftListening() {
  const listens = bridge.calls.filter((c) => c.cmd === 'event.listen').length;
  const unlistens = bridge.calls.filter((c) => c.cmd === 'event.unlisten').length;
  return { callbacks: bridge.callbacks.size, hostListeners: listens - unlistens };
}

describe('awaitDeepLink', () => {
  it('resolves with the first matching URL of an event, skipping the others, and stops listening', async () => {
    const wait = awaitDeepLink((u) => u.startsWith('zentia://auth/apple'));
    await listening();
    expect(bridge.calls.find((c) => c.cmd === 'event.listen')!.args).toMatchObject({ event: EVENT, target: 'any' });

    deliver(['zentia://other/thing']);
    deliver(['zentia://settings', 'zentia://auth/apple?state=x', 'zentia://auth/apple?state=y']);
    await expect(wait).resolves.toBe('zentia://auth/apple?state=x');
    expect(leftListening()).toEqual({ callbacks: 0, hostListeners: 0 });
    expect(bridge.calls.find((c) => c.cmd === 'event.unlisten')!.args).toEqual({ event: EVENT, eventId: 1 });
  });

  it('resolves with a match that arrives just before the limit', async () => {
    vi.useFakeTimers();
    const wait = awaitDeepLink(() => true, 1000);
    await vi.advanceTimersByTimeAsync(0);
    expect(leftListening().hostListeners).toBe(1);
    await vi.advanceTimersByTimeAsync(999);
    deliver(['zentia://in-time']);
    await expect(wait).resolves.toBe('zentia://in-time');
    await vi.advanceTimersByTimeAsync(5000);
    expect(leftListening()).toEqual({ callbacks: 0, hostListeners: 0 });
  });

  it('times out with deep_link_timeout and leaves no listener', async () => {
    vi.useFakeTimers();
    const wait = awaitDeepLink((u) => u.includes('apple'), 1000);
    const outcome = wait.then(
      () => 'resolved',
      (e: Error) => e.message,
    );
    await vi.advanceTimersByTimeAsync(1000);
    expect(await outcome).toBe('deep_link_timeout');
    expect(leftListening()).toEqual({ callbacks: 0, hostListeners: 0 });
    deliver(['zentia://auth/apple?state=late']);
    expect(await outcome).toBe('deep_link_timeout');
  });

  it('rejects with the subscription failure, wrapped into an Error when it is not one', async () => {
    bridge.remove();
    bridge = installFakeBridge((cmd) => {
      if (cmd === 'event.listen') throw 'event.listen not allowed by the permission set';
      return null;
    });
    const wait = awaitDeepLink(() => true);
    await expect(wait).rejects.toThrow('event.listen not allowed by the permission set');
    await expect(wait).rejects.toBeInstanceOf(Error);
    expect(bridge.callbacks.size).toBe(0);
  });

  it('waits are independent of each other', async () => {
    const apple = awaitDeepLink((u) => u.includes('apple'));
    const other = awaitDeepLink((u) => u.includes('other'));
    await listening();
    await vi.waitFor(() => expect(leftListening().hostListeners).toBe(2));
    deliver(['zentia://auth/apple?state=1']);
    await expect(apple).resolves.toBe('zentia://auth/apple?state=1');
    expect(leftListening().hostListeners).toBe(1);
    deliver(['zentia://other']);
    await expect(other).resolves.toBe('zentia://other');
    expect(leftListening()).toEqual({ callbacks: 0, hostListeners: 0 });
  });

  it('rejects outside the desktop app, where there is no bridge', async () => {
    bridge.remove();
    await expect(awaitDeepLink(() => true)).rejects.toThrow(/not available/);
  });
});
