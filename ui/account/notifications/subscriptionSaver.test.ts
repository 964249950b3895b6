import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { SubscriptionMatrix } from './notifications.api';
import { SubscriptionSaver, withFlag } from './subscriptionSaver';

const item = (event_type: string) => ({
  event_type,
  label: event_type,
  push_enabled: false,
  email_enabled: false,
  telegram_enabled: false,
  in_app_enabled: false,
});
const START: SubscriptionMatrix = { groups: [{ group: 'orders', group_label: 'Orders', items: [item('a'), item('b'), item('c')] }] };

interface Pending {
  sent: SubscriptionMatrix;
  resolve: (m: SubscriptionMatrix) => void;
  reject: (e: unknown) => void;
}

/** A saver over a fake cache and a service whose answers the test releases one by one. */
function setUp() {
  let cache: SubscriptionMatrix | undefined = START;
  const requests: Pending[] = [];
  const failed = vi.fn();
  const saver = new SubscriptionSaver({
    read: () => cache,
    write: (m) => (cache = m),
    send: (sent) => new Promise((resolve, reject) => requests.push({ sent, resolve, reject })),
    failed,
  });
  const flags = () => cache!.groups[0]!.items.map((i) => i.push_enabled);
  return { saver, requests, failed, flags, cache: () => cache };
}

const settle = () => vi.advanceTimersByTimeAsync(0);

describe('SubscriptionSaver', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it('sends three changes made within 400 ms as one request carrying all of them', async () => {
    const { saver, requests, flags } = setUp();
    saver.change('a', 'push_enabled', true);
    await vi.advanceTimersByTimeAsync(300);
    saver.change('b', 'push_enabled', true);
    await vi.advanceTimersByTimeAsync(300);
    saver.change('c', 'push_enabled', true);
    expect(flags()).toEqual([true, true, true]);
    expect(requests).toHaveLength(0);
    await vi.advanceTimersByTimeAsync(400);
    expect(requests).toHaveLength(1);
    expect(requests[0]!.sent.groups[0]!.items.map((i) => i.push_enabled)).toEqual([true, true, true]);
  });

  it('keeps a change made while a save runs, and sends it after that save ends', async () => {
    const { saver, requests, flags } = setUp();
    saver.change('a', 'push_enabled', true);
    await vi.advanceTimersByTimeAsync(400);
    saver.change('b', 'push_enabled', true);
    await vi.advanceTimersByTimeAsync(400);
    // The first answer (without b) arrives after b was flipped: b stays on.
    requests[0]!.resolve(withFlag(START, 'a', 'push_enabled', true));
    await settle();
    expect(flags()).toEqual([true, true, false]);
    // Only then does the second request leave, carrying both.
    expect(requests).toHaveLength(2);
    expect(requests[1]!.sent.groups[0]!.items.map((i) => i.push_enabled)).toEqual([true, true, false]);
    requests[1]!.resolve(requests[1]!.sent);
    await settle();
    expect(flags()).toEqual([true, true, false]);
  });

  it('does not let an answer overwrite a change whose timer is still waiting', async () => {
    const { saver, requests, flags } = setUp();
    saver.change('a', 'push_enabled', true);
    await vi.advanceTimersByTimeAsync(400);
    saver.change('a', 'push_enabled', false);
    requests[0]!.resolve(withFlag(START, 'a', 'push_enabled', true));
    await settle();
    expect(flags()).toEqual([false, false, false]);
  });

  it('rolls back through the failure handler only when no newer change waits', async () => {
    const { saver, requests, failed } = setUp();
    saver.change('a', 'push_enabled', true);
    await vi.advanceTimersByTimeAsync(400);
    saver.change('b', 'push_enabled', true);
    requests[0]!.reject(new Error('offline'));
    await settle();
    expect(failed).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(400);
    requests[1]!.reject(new Error('offline'));
    await settle();
    expect(failed).toHaveBeenCalledTimes(1);
  });

  it('sends a waiting change at once when the screen is left', async () => {
    const { saver, requests } = setUp();
    saver.change('c', 'push_enabled', true);
    saver.flush();
    expect(requests).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(1000);
    expect(requests).toHaveLength(1);
  });

  it('does nothing without a loaded matrix', async () => {
    const requests: unknown[] = [];
    const saver = new SubscriptionSaver({
      read: () => undefined,
      write: () => {},
      send: (m) => (requests.push(m), Promise.resolve(m)),
      failed: () => {},
    });
    saver.change('a', 'push_enabled', true);
    await vi.advanceTimersByTimeAsync(1000);
    expect(requests).toHaveLength(0);
  });
});
