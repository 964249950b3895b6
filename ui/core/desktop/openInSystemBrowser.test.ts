import { afterEach, describe, expect, it } from 'vitest';
import { installFakeBridge, type FakeBridge } from './fakeBridge';
import { openInSystemBrowser } from './openInSystemBrowser';

let bridge: FakeBridge | undefined;
afterEach(() => bridge?.remove());

describe('openInSystemBrowser', () => {
  it('asks the Host to open the URL and resolves when it accepts', async () => {
    bridge = installFakeBridge();
    await openInSystemBrowser('https://zentia.example/e/42');
    expect(bridge.calls).toEqual([{ cmd: 'opener.open_url', args: { url: 'https://zentia.example/e/42', with: null } }]);
  });

  it('passes the Host refusal on', async () => {
    bridge = installFakeBridge(() => {
      const error = Object.assign(new Error('not allowed to open file:'), { code: 'permission_denied' });
      throw error;
    });
    await expect(openInSystemBrowser('file:///etc/passwd')).rejects.toMatchObject({
      message: 'not allowed to open file:',
      code: 'permission_denied',
    });
  });

  it('rejects in a plain browser', async () => {
    await expect(openInSystemBrowser('https://zentia.example/')).rejects.toThrow(/not available/);
  });
});
