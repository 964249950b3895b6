import { afterEach, describe, expect, it } from 'vitest';
import { check } from './clients/updater';
import { listen, once } from './clients/event';
import { getCurrent } from './clients/deepLink';
import { relaunch } from './clients/process';
import { installFakeBridge, type FakeBridge } from './fakeBridge';

let bridge: FakeBridge;
afterEach(() => bridge.remove());

describe('event client', () => {
  it('unregisters the callback when the Host refuses the listen', async () => {
    bridge = installFakeBridge((cmd) => {
      if (cmd === 'event.listen') throw new Error('refused');
      return null;
    });
    await expect(listen('x', () => undefined)).rejects.toThrow('refused');
    expect(bridge.callbacks.size).toBe(0);
  });

  it('stops once: the callback goes and the Host is told once', async () => {
    bridge = installFakeBridge((cmd) => (cmd === 'event.listen' ? 5 : null));
    const seen: unknown[] = [];
    const unlisten = await listen<number>('ping', (e) => seen.push(e.payload), { target: 'main' });
    expect(bridge.calls[0]).toEqual({ cmd: 'event.listen', args: { event: 'ping', target: 'main', handler: 1 } });
    bridge.fire(1, { event: 'ping', id: 5, payload: 42 });
    unlisten();
    unlisten();
    bridge.fire(1, { event: 'ping', id: 5, payload: 43 });
    expect(seen).toEqual([42]);
    expect(bridge.calls.filter((c) => c.cmd === 'event.unlisten')).toEqual([{ cmd: 'event.unlisten', args: { event: 'ping', eventId: 5 } }]);
  });

  it('once: handles the first event only', async () => {
    bridge = installFakeBridge((cmd) => (cmd === 'event.listen' ? 9 : null));
    const seen: unknown[] = [];
    await once<string>('ping', (e) => seen.push(e.payload));
    bridge.fire(1, { event: 'ping', id: 9, payload: 'a' });
    bridge.fire(1, { event: 'ping', id: 9, payload: 'b' });
    expect(seen).toEqual(['a']);
  });
});

describe('updater client', () => {
  it('check answers null when the Host has no update', async () => {
    bridge = installFakeBridge(() => null);
    await expect(check({ headers: [['X-Install-Id', 'abc']] })).resolves.toBeNull();
    expect(bridge.calls[0]).toEqual({ cmd: 'update.check', args: { headers: [['X-Install-Id', 'abc']] } });
  });

  it('an update record downloads through a progress channel and closes its resource', async () => {
    bridge = installFakeBridge((cmd) =>
      cmd === 'update.check'
        ? { rid: 4, available: true, currentVersion: '1.0.0', version: '1.1.0', body: 'Notes', rawJson: { version: '1.1.0' } }
        : null,
    );
    const update = await check();
    expect(update).toMatchObject({ rid: 4, version: '1.1.0', body: 'Notes', currentVersion: '1.0.0' });
    const events: unknown[] = [];
    await update!.downloadAndInstall((e) => events.push(e));
    const call = bridge.calls[1]!;
    expect(call.cmd).toBe('update.download_and_install');
    expect(call.args).toMatchObject({ rid: 4, headers: [] });
    bridge.fire(call.args!.onEvent as number, { event: 'Finished' });
    expect(events).toEqual([{ event: 'Finished' }]);
    await update!.close();
    expect(bridge.calls[2]).toEqual({ cmd: 'resources.close', args: { rid: 4 } });
  });
});

describe('deep-link and process clients', () => {
  it('use the Host command names', async () => {
    bridge = installFakeBridge((cmd) => (cmd === 'deep_link.get_current' ? ['zentia://auth/apple?state=s'] : null));
    await expect(getCurrent()).resolves.toEqual(['zentia://auth/apple?state=s']);
    await relaunch();
    expect(bridge.calls.map((c) => c.cmd)).toEqual(['deep_link.get_current', 'process.restart']);
  });
});
