import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeBridge, type FakeBridge } from '../fakeBridge';
import { checkDesktopUpdate } from './checkDesktopUpdate';
import { sendDesktopHeartbeat, targetFromUserAgent } from './heartbeat';
import { getDesktopInstallId, INSTALL_ID_KEY } from './installId';
import { addProgress, NO_PROGRESS, progressPercent, type DownloadProgress } from './progress';
import type { DownloadEvent } from '../clients/updater';

const apiPost = vi.hoisted(() => vi.fn());
vi.mock('../../api', () => ({ apiPost }));

let bridge: FakeBridge | undefined;
beforeEach(() => {
  localStorage.clear();
  apiPost.mockReset();
});
afterEach(() => {
  bridge?.remove();
  bridge = undefined;
});

describe('download progress', () => {
  it('sums chunks against the announced size', () => {
    const events: DownloadEvent[] = [
      { event: 'Started', data: { contentLength: 400 } },
      { event: 'Progress', data: { chunkLength: 100 } },
      { event: 'Progress', data: { chunkLength: 150 } },
      { event: 'Finished' },
    ];
    const seen = events.reduce<DownloadProgress[]>((all, e) => [...all, addProgress(all.at(-1) ?? NO_PROGRESS, e)], []);
    expect(seen.map(progressPercent)).toEqual([0, 25, 63, 63]);
  });

  it.each([
    ['no size from the server', { downloaded: 500, total: null }, null],
    ['a size of zero', { downloaded: 10, total: 0 }, null],
    ['more than announced stays at 100', { downloaded: 120, total: 100 }, 100],
    ['rounded', { downloaded: 1, total: 3 }, 33],
  ] as const)('%s', (_name, progress, percent) => {
    expect(progressPercent(progress)).toBe(percent);
  });

  it('a progress message without a length adds nothing', () => {
    const event = { event: 'Progress', data: {} } as unknown as DownloadEvent;
    expect(addProgress({ downloaded: 5, total: 10 }, event)).toEqual({ downloaded: 5, total: 10 });
    expect(addProgress(NO_PROGRESS, { event: 'Started', data: {} })).toEqual(NO_PROGRESS);
  });
});

describe('installation identifier', () => {
  it('is made once inside the Host and kept', () => {
    bridge = installFakeBridge();
    const first = getDesktopInstallId();
    expect(first).toMatch(/^[0-9a-f-]{36}$/);
    expect(localStorage.getItem(INSTALL_ID_KEY)).toBe(first);
    expect(getDesktopInstallId()).toBe(first);
  });

  it('is never made in a plain browser', () => {
    expect(getDesktopInstallId()).toBeNull();
    expect(localStorage.getItem(INSTALL_ID_KEY)).toBeNull();
  });

  it('is null when the storage refuses', () => {
    bridge = installFakeBridge();
    const spy = vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    expect(getDesktopInstallId()).toBeNull();
    spy.mockRestore();
  });
});

describe('heartbeat', () => {
  it.each([
    ['macOS', 'Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/537.36', 'darwin'],
    ['Windows', 'Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36', 'windows'],
    ['Linux', 'Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 QtWebEngine/6.4.2', 'linux'],
    ['none', 'SomethingElse/1.0', undefined],
  ])('target from the user agent: %s', (_name, ua, target) => {
    expect(targetFromUserAgent(ua)).toBe(target);
  });

  it('reports the Host version and the installation', async () => {
    bridge = installFakeBridge((cmd) => (cmd === 'app.version' ? '1.0.1' : null));
    apiPost.mockResolvedValue({});
    await sendDesktopHeartbeat();
    expect(apiPost).toHaveBeenCalledWith('/mobile/desktop/heartbeat', expect.objectContaining({ version: '1.0.1', install_id: localStorage.getItem(INSTALL_ID_KEY) }));
  });

  it('ignores every failure, and sends nothing in a plain browser', async () => {
    await sendDesktopHeartbeat();
    expect(apiPost).not.toHaveBeenCalled();
    bridge = installFakeBridge(() => {
      throw new Error('no such command');
    });
    apiPost.mockRejectedValue(new Error('offline'));
    await expect(sendDesktopHeartbeat()).resolves.toBeUndefined();
    expect(apiPost).toHaveBeenCalledWith('/mobile/desktop/heartbeat', expect.objectContaining({ version: '1.0.0' }));
  });
});

describe('checkDesktopUpdate', () => {
  const record = { rid: 3, available: true, currentVersion: '1.0.0', version: '1.0.1', body: 'Notes', rawJson: {} };

  it('is null outside the Host, when there is none and when the check fails', async () => {
    await expect(checkDesktopUpdate()).resolves.toBeNull();
    bridge = installFakeBridge(() => null);
    await expect(checkDesktopUpdate()).resolves.toBeNull();
    bridge.remove();
    bridge = installFakeBridge(() => {
      throw new Error('update endpoint did not respond with a successful status code');
    });
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    await expect(checkDesktopUpdate()).resolves.toBeNull();
  });

  it('sends the installation id, installs with a running sum and then relaunches', async () => {
    bridge = installFakeBridge((cmd) => (cmd === 'update.check' ? record : null));
    const update = await checkDesktopUpdate();
    expect(update).toMatchObject({ version: '1.0.1', notes: 'Notes', date: null });
    expect(bridge.calls[0]!.args).toEqual({ headers: [['X-Install-Id', localStorage.getItem(INSTALL_ID_KEY)]] });

    const seen: DownloadProgress[] = [];
    const installing = update!.install((p) => seen.push(p));
    await vi.waitFor(() => expect(bridge!.calls.map((c) => c.cmd)).toContain('update.download_and_install'));
    const channel = bridge.calls.find((c) => c.cmd === 'update.download_and_install')!.args!.onEvent as number;
    bridge.fire(channel, { event: 'Started', data: { contentLength: 10 } });
    bridge.fire(channel, { event: 'Progress', data: { chunkLength: 4 } });
    bridge.fire(channel, { event: 'Finished' });
    await installing;
    expect(seen).toEqual([
      { downloaded: 0, total: 10 },
      { downloaded: 4, total: 10 },
      { downloaded: 4, total: 10 },
    ]);
    expect(bridge.calls.at(-1)!.cmd).toBe('process.restart');
  });

  it('a failed install does not relaunch', async () => {
    bridge = installFakeBridge((cmd) => {
      if (cmd === 'update.check') return record;
      if (cmd === 'update.download_and_install') throw new Error("the package's signature does not match it");
      return null;
    });
    const update = await checkDesktopUpdate();
    await expect(update!.install(() => undefined)).rejects.toThrow('signature');
    expect(bridge.calls.map((c) => c.cmd)).not.toContain('process.restart');
  });
});
