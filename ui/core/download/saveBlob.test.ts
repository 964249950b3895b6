import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeBridge, type FakeBridge } from '../desktop/fakeBridge';
import { saveBlob } from './saveBlob';

let bridge: FakeBridge;
let clicked: string[];

beforeEach(() => {
  Object.assign(URL, { createObjectURL: vi.fn(() => 'blob:x'), revokeObjectURL: vi.fn() });
  clicked = [];
  bridge = installFakeBridge((cmd) => (cmd === 'event.listen' ? 41 : null));
});
afterEach(() => {
  bridge.remove();
  vi.restoreAllMocks();
});

/** The Host's answer to the click: its download-finished event. */
function hostReports(payload: unknown) {
  vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (this: HTMLAnchorElement) {
    clicked.push(this.download);
    const listen = bridge.calls.find((c) => c.cmd === 'event.listen')!;
    expect(listen.args?.event).toBe('download-finished');
    bridge.fire(listen.args!.handler as number, { event: 'download-finished', id: 41, payload });
  });
}

describe('saving a file in the desktop app', () => {
  it.each([
    ['another download finishing first is not ours', [{ suggested: 'other.pdf', path: '/d/other.pdf', ok: true }], null],
    ['the saved path of our file', [{ suggested: 'p.xlsx', path: '/home/a/Downloads/p (2).xlsx', ok: true }], '/home/a/Downloads/p (2).xlsx'],
  ])('%s', async (_case, events, path) => {
    vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (this: HTMLAnchorElement) {
      clicked.push(this.download);
      const listen = bridge.calls.find((c) => c.cmd === 'event.listen')!;
      for (const payload of events) bridge.fire(listen.args!.handler as number, { event: 'download-finished', id: 41, payload });
    });
    // Without an event for our file, the wait ends with an unknown place.
    await expect(saveBlob(new Blob(['x']), 'p.xlsx', 50)).resolves.toEqual({ path });
    expect(clicked).toEqual(['p.xlsx']);
    expect(bridge.calls.some((c) => c.cmd === 'event.unlisten')).toBe(true);
  });

  it('fails when the Host could not save the file', async () => {
    hostReports({ suggested: 'p.xlsx', path: '', ok: false });
    await expect(saveBlob(new Blob(['x']), 'p.xlsx', 1000)).rejects.toThrow('could not be saved');
  });
});
