import { expect, test, type Page } from '@playwright/test';
import fs from 'node:fs';
import http from 'node:http';
import type { AddressInfo } from 'node:net';
import path from 'node:path';
import { demoSession, storeSession } from '../fixtures/scannerSession';
import { e2eEnv } from '../support/env';

const shot = (name: string) => path.join(e2eEnv.artifacts, `security-policy-${name}.png`);

/** Every refusal the page's policy logs, as the console reports it. */
function policyRefusals(page: Page): string[] {
  const refusals: string[] = [];
  page.on('console', (m) => {
    if (/Content Security Policy/i.test(m.text())) refusals.push(m.text());
  });
  return refusals;
}

test.describe('the page content security policy in Chromium', () => {
  test('injected inline and remote scripts do not run', async ({ page }) => {
    let requested = 0;
    const server = http.createServer((_req, res) => {
      requested += 1;
      res.writeHead(200, { 'content-type': 'text/javascript' }).end('window.__remoteRan = true;');
    });
    await new Promise<void>((r) => server.listen(0, '127.0.0.1', r));
    const remote = `http://127.0.0.1:${(server.address() as AddressInfo).port}/x.js`;
    try {
      const refusals = policyRefusals(page);
      await page.goto('/');
      await expect(page.getByRole('heading', { name: 'Sign in to Zentia' })).toBeVisible();
      await page.evaluate((src) => {
        const inline = document.createElement('script');
        inline.textContent = 'window.__inlineRan = true;';
        document.head.appendChild(inline);
        const outside = document.createElement('script');
        outside.src = src;
        document.head.appendChild(outside);
        // A handler attribute is inline code too.
        const img = document.createElement('img');
        img.setAttribute('onerror', 'window.__handlerRan = true');
        img.src = 'data:,not-an-image';
        document.body.appendChild(img);
      }, remote);
      await expect.poll(() => refusals.length).toBeGreaterThanOrEqual(3);
      const ran = await page.evaluate(() => {
        const w = window as unknown as Record<string, unknown>;
        return [w.__inlineRan ?? false, w.__remoteRan ?? false, w.__handlerRan ?? false];
      });
      expect(ran).toEqual([false, false, false]);
      expect(requested).toBe(0);
    } finally {
      await new Promise<void>((r) => server.close(() => r()));
    }
  });

  test('the app itself runs without a single refusal, signed out and signed in', async ({ page, request }) => {
    test.skip(!fs.existsSync(e2eEnv.sandboxBin), 'no sandbox executable built');
    const refusals = policyRefusals(page);
    await page.goto('/');
    await expect(page.getByRole('heading', { name: 'Sign in to Zentia' })).toBeVisible();

    await storeSession(page, await demoSession(request));
    for (const [route, heading] of [
      ['/', 'Home'],
      ['/events', 'Events'],
      ['/scanner', 'Scanner'],
    ] as const) {
      await page.goto(route);
      await expect(page.getByRole('heading', { name: heading }).first()).toBeVisible();
    }
    // The toast library is loaded on every page; its styles come from the stylesheet, not an injected <style>.
    await page.screenshot({ path: shot('scanner') });
    expect(refusals).toEqual([]);
  });
});
