import { expect, test } from '@playwright/test';
import fs from 'node:fs';
import path from 'node:path';
import { e2eEnv } from '../support/env';
import { launchHost, makeHostUser, runHostToExit, type HostUser } from '../support/host';

let user: HostUser;
test.beforeEach(() => {
  user = makeHostUser();
});
test.afterEach(() => user.remove());

test('the window shows the embedded page as a secure app origin', async () => {
  const host = await launchHost(user);
  try {
    const { page } = host;
    await expect(page).toHaveTitle('Zentia');
    const facts = await page.evaluate(() => ({
      href: location.href,
      origin: location.origin,
      secure: window.isSecureContext,
      root: !!document.getElementById('root'),
      size: [window.innerWidth, window.innerHeight],
    }));
    expect(facts.href.startsWith('zentia-app://app/')).toBe(true);
    expect(facts.origin).toBe('zentia-app://app');
    expect(facts.secure).toBe(true);
    expect(facts.root).toBe(true);
    expect(facts.size).toEqual([1280, 840]);
    await expect(page.locator('#root')).not.toBeEmpty();
    fs.mkdirSync(e2eEnv.artifacts, { recursive: true });
    await page.screenshot({ path: path.join(e2eEnv.artifacts, 'host-window.png') });
  } finally {
    await host.quit();
  }
});

test('reloading a client-side route serves the page', async () => {
  const host = await launchHost(user);
  try {
    const { page } = host;
    await page.goto('zentia-app://app/events/42/no-such-page');
    await expect(page).toHaveTitle('Zentia');
    await expect(page.locator('#root')).not.toBeEmpty();
    await page.reload();
    await expect(page).toHaveTitle('Zentia');
    expect(await page.evaluate(() => location.pathname)).toBe('/events/42/no-such-page');
  } finally {
    await host.quit();
  }
});

test('assets come from the table with their types: the page icon by its signature', async () => {
  const host = await launchHost(user);
  try {
    const icon = await host.page.goto('zentia-app://app/favicon.ico');
    expect(icon?.status()).toBe(200);
    expect(icon?.headers()['content-type']).toContain('image/vnd.microsoft.icon');
    const page = await host.page.goto('zentia-app://app/no/such/file.js');
    expect(page?.headers()['content-type']).toContain('text/html');
  } finally {
    await host.quit();
  }
});

test('a second launch hands over, exits 0 and leaves the first window as it was', async () => {
  const host = await launchHost(user);
  try {
    const { page } = host;
    await page.evaluate(() => history.pushState({}, '', '/marker-route'));
    const before = await page.evaluate(() => [location.href, window.innerWidth, window.innerHeight]);
    expect(await runHostToExit(user, ['zentia://auth/apple?state=x'])).toBe(0);
    const after = await page.evaluate(() => [location.href, window.innerWidth, window.innerHeight]);
    expect(after).toEqual(before);
    expect(host.proc.exitCode).toBeNull();
  } finally {
    expect(await host.quit()).toBe(0);
  }
  expect(fs.existsSync(user.socketPath)).toBe(false);
});

test('a socket left behind by a crash does not stop the next launch', async () => {
  const crashed = await launchHost(user);
  await crashed.kill();
  expect(fs.existsSync(user.socketPath)).toBe(true);

  const next = await launchHost(user);
  try {
    await expect(next.page).toHaveTitle('Zentia');
    // And it is protected again: a further launch hands over.
    expect(await runHostToExit(user, [])).toBe(0);
  } finally {
    await next.quit();
  }
});

test('origin storage survives a restart', async () => {
  const first = await launchHost(user);
  const stamp = `v-${Date.now()}`;
  await first.page.evaluate((v) => localStorage.setItem('zentia.e2e.persist', v), stamp);
  expect(await first.quit()).toBe(0);

  const second = await launchHost(user);
  try {
    expect(await second.page.evaluate(() => localStorage.getItem('zentia.e2e.persist'))).toBe(stamp);
  } finally {
    await second.quit();
  }
});

test('without a runtime folder, a socket folder planted by another user stops the launch instead of handing it over', async () => {
  test.skip(process.getuid?.() !== 0, 'needs root to give the folder to another user');
  const tmp = path.join(user.home, 'tmp');
  const planted = path.join(tmp, `zentia-${process.getuid!()}`);
  fs.mkdirSync(planted, { recursive: true, mode: 0o777 });
  fs.chownSync(planted, 65534, 65534);
  const { XDG_RUNTIME_DIR: _runtime, ...withoutRuntime } = user.env;
  const env: NodeJS.ProcessEnv = { ...withoutRuntime, TMPDIR: tmp };
  expect(await runHostToExit({ ...user, env }, ['zentia://auth/apple?code=secret'])).toBe(1);
  expect(fs.readdirSync(planted)).toEqual([]);
});
