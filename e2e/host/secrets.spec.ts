import { expect, test, type Page } from '@playwright/test';
import fs from 'node:fs';
import http from 'node:http';
import type { AddressInfo } from 'node:net';
import path from 'node:path';
import { signInToHost } from '../fixtures/hostSession';
import { e2eEnv, sandboxUrl } from '../support/env';
import { launchHost, makeHostUser, type HostUser, type RunningHost } from '../support/host';

const shot = (name: string) => path.join(e2eEnv.artifacts, `secrets-host-${name}.png`);
const API = () => `${sandboxUrl()}/api/organizer/v1`;

let user: HostUser;
let host: RunningHost | undefined;
test.beforeEach(() => {
  user = makeHostUser();
});
test.afterEach(async () => {
  if (host) await host.quit();
  host = undefined;
  user.remove();
});

/** Signs in on the Host's screen and gives the access token the service handed out. */
async function signInAndCatchToken(page: Page): Promise<string> {
  const login = page.waitForResponse((r) => r.url().endsWith('/auth/login') && r.request().method() === 'POST');
  await signInToHost(page);
  const body = (await (await login).json()) as { data: { access_token: string } };
  return body.data.access_token;
}

/** Every file under `dir` whose bytes hold `text`. */
function filesHolding(dir: string, text: string): string[] {
  const found: string[] = [];
  const needle = Buffer.from(text);
  const walk = (d: string) => {
    for (const entry of fs.readdirSync(d, { withFileTypes: true })) {
      const file = path.join(d, entry.name);
      if (entry.isDirectory()) walk(file);
      else if (entry.isFile() && fs.readFileSync(file).includes(needle)) found.push(path.relative(user.home, file));
    }
  };
  if (fs.existsSync(dir)) walk(dir);
  return found;
}

/** Where the Host keeps the web profile: origin storage, IndexedDB, cookies, caches. */
const profileFolders = () => ['.local/share', '.config', '.cache'].map((d) => path.join(user.home, d));

test('the session lives in the credential store: it survives a crash, never lands in the profile, and a revoked one ends', async () => {
  host = await launchHost(user);
  const token = await signInAndCatchToken(host.page);

  // Killed at once: the credential store has written the session, origin storage has not.
  await host.kill();
  host = await launchHost(user);
  await expect(host.page.getByRole('heading', { name: 'Home' })).toBeVisible({ timeout: 20_000 });
  await host.page.screenshot({ path: shot('signed-in-after-crash') });

  expect(profileFolders().flatMap((d) => filesHolding(d, token))).toEqual([]);
  // The keyring is on disk (that is what survived) and encrypted there.
  expect(fs.readdirSync(user.keyringDir).length).toBeGreaterThan(0);
  expect(filesHolding(user.keyringDir, token)).toEqual([]);

  // The service ends the session; the app signs out and the credential store forgets it.
  const out = await fetch(`${API()}/auth/logout`, { method: 'POST', headers: { Authorization: `Bearer ${token}`, Accept: 'application/json' } });
  expect(out.ok).toBe(true);
  await host.page.reload();
  await expect(host.page.getByRole('heading', { name: 'Sign in to Zentia' })).toBeVisible({ timeout: 20_000 });
  expect(await host.quit()).toBe(0);
  host = await launchHost(user);
  await expect(host.page.getByRole('heading', { name: 'Sign in to Zentia' })).toBeVisible({ timeout: 20_000 });
});

test('without a credential store the app says so, keeps the session for this run only and never in the clear', async () => {
  const nowhere = { DBUS_SESSION_BUS_ADDRESS: `unix:path=${path.join(user.home, 'no-bus')}` };
  host = await launchHost(user, [], nowhere);
  const token = await signInAndCatchToken(host.page);
  const notice = host.page.getByText("You'll need to sign in again after closing Zentia");
  await expect(notice).toHaveCount(1);
  await host.page.screenshot({ path: shot('no-credential-store') });

  // Orderly quit: whatever origin storage holds reaches the disk, and the token is not in it.
  await host.page.waitForTimeout(2_500);
  expect(await host.quit()).toBe(0);
  expect(profileFolders().flatMap((d) => filesHolding(d, token))).toEqual([]);

  host = await launchHost(user, [], nowhere);
  await expect(host.page.getByRole('heading', { name: 'Sign in to Zentia' })).toBeVisible({ timeout: 20_000 });
});

test('the app page carries its security policy: injected inline and remote scripts do not run', async () => {
  let requested = 0;
  const server = http.createServer((_req, res) => {
    requested += 1;
    res.writeHead(200, { 'content-type': 'text/javascript' }).end('window.__remoteRan = true;');
  });
  await new Promise<void>((r) => server.listen(0, '127.0.0.1', r));
  const remote = `http://127.0.0.1:${(server.address() as AddressInfo).port}/x.js`;
  try {
    host = await launchHost(user);
    const { page } = host;
    await expect(page.getByRole('heading', { name: 'Sign in to Zentia' })).toBeVisible({ timeout: 20_000 });
    const policy = await page.evaluate(() => document.querySelector('meta[http-equiv="Content-Security-Policy"]')?.getAttribute('content'));
    expect(policy).toContain("script-src 'self'");
    expect(policy).toContain("object-src 'none'");

    await page.evaluate((src) => {
      const inline = document.createElement('script');
      inline.textContent = 'window.__inlineRan = true;';
      document.head.appendChild(inline);
      const outside = document.createElement('script');
      outside.src = src;
      document.head.appendChild(outside);
    }, remote);
    await page.waitForTimeout(1_000);
    const ran = await page.evaluate(() => {
      const w = window as unknown as Record<string, unknown>;
      return [w.__inlineRan ?? false, w.__remoteRan ?? false];
    });
    expect(ran).toEqual([false, false]);
    expect(requested).toBe(0);
  } finally {
    await new Promise<void>((r) => server.close(() => r()));
  }
});
