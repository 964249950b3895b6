import { expect, test, type Page } from '@playwright/test';
import { readFileSync } from 'node:fs';
import http from 'node:http';
import type { AddressInfo } from 'node:net';
import path from 'node:path';
import { appleHostBundle } from '../support/uiBundle';
import { runScriptInPage } from '../support/pageScript';
import { e2eEnv, ROOT } from '../support/env';
import { launchHost, makeHostUser, runHostToExit, type HostUser, type RunningHost } from '../support/host';
import { openerRecord } from '../support/recorder';

declare const ZentiaAppleHost: typeof import('../../ui/core/auth/providers/appleHost');

const DEMO = { email: 'demo@zentia.test', password: 'demo12345' };
const shot = (name: string) => path.join(e2eEnv.artifacts, `auth-host-${name}.png`);

let user: HostUser;
let host: RunningHost | undefined;
test.beforeEach(() => {
  user = makeHostUser();
});
test.afterEach(async () => {
  if (host) expect(await host.quit()).toBe(0);
  host = undefined;
  user.remove();
});

async function signInScreen(env: NodeJS.ProcessEnv = {}): Promise<Page> {
  host = await launchHost(user, [], env);
  const { page } = host;
  await expect(page.getByRole('heading', { name: 'Sign in to Zentia' })).toBeVisible({ timeout: 20_000 });
  // A guest's first screen is the build's prerendered one, whose button stays inert (and Enter
  // submits nothing) until the page's script has taken it over.
  await expect(page.getByRole('button', { name: 'Sign in' })).toBeEnabled();
  return page;
}

const ru = JSON.parse(readFileSync(path.join(ROOT, 'ui', 'locales', 'ru.json'), 'utf8')) as {
  auth: { login: { title: string } };
  tabs: { overview: string };
};

// The Host's trace names the document it chose; the longer wait makes the choice the session's
// own even when a busy machine slows the credential store.
const decidedStart = { ZENTIA_STARTUP_TRACE: '1', ZENTIA_START_DOCUMENT_WAIT_MS: '10000' };

/** The document the Host chose for the first navigation, from its start-up trace. */
const startDocument = (running: RunningHost) => running.output().match(/start document chosen: (\S+)/)?.[1];

test('a guest first sees the prerendered sign-in in the page language, and what was typed on it survives the take-over', async () => {
  for (const [locale, language, title] of [
    ['en_US.UTF-8', 'en', 'Sign in to Zentia'],
    ['ru_RU.UTF-8', 'ru', ru.auth.login.title],
  ] as const) {
    await test.step(language, async () => {
      host = await launchHost(user, [], { ...decidedStart, LANG: locale, LC_ALL: locale, LANGUAGE: '' });
      const { page } = host;
      await expect(page.getByRole('heading', { name: title })).toBeVisible({ timeout: 20_000 });
      // Typed as soon as the screen shows, which is usually before the script has run.
      await page.locator('input[name="email"]').fill(DEMO.email);
      await page.locator('input[name="password"]').fill(DEMO.password);
      await page.locator('input[name="password"]').focus();
      await expect(page.locator('#root[data-prerendered]')).toHaveCount(0);
      expect(startDocument(host)).toBe(`/sign-in.${language}.html`);
      // The page drew the same language the Host chose, so it took the screen over instead of redrawing it.
      expect(await page.evaluate(() => document.documentElement.lang)).toBe(language);
      await expect(page.locator('input[name="email"]')).toHaveValue(DEMO.email);
      await expect(page.locator('input[name="password"]')).toHaveValue(DEMO.password);
      await expect(page.locator('input[name="password"]')).toBeFocused();
      await page.locator('input[name="password"]').press('Enter');
      // Signed in: the cabinet's own language (the demo organizer's) may take over from here.
      await expect(page.getByRole('heading', { name: new RegExp(`^(Home|${ru.tabs.overview})$`) })).toBeVisible();
      expect(await host.quit()).toBe(0);
      host = undefined;
      user.remove();
      user = makeHostUser();
    });
  }
});

test('a signed-in start is served the plain page, and a start after signing out the prerendered one again', async () => {
  const page = await signInScreen(decidedStart);
  await page.getByRole('textbox', { name: 'Email' }).fill(DEMO.email);
  await page.getByPlaceholder('Password').fill(DEMO.password);
  await page.getByRole('button', { name: 'Sign in' }).click();
  await expect(page.getByRole('heading', { name: 'Home' })).toBeVisible();
  // Origin storage writes settle before an orderly quit; the next start finds the session.
  await page.waitForTimeout(2_500);
  expect(await host!.quit()).toBe(0);
  host = await launchHost(user, [], decidedStart);
  await expect(host.page.getByRole('heading', { name: 'Home' })).toBeVisible({ timeout: 20_000 });
  expect(startDocument(host)).toBe('/index.html');

  // Signing out is remembered for the next start, which may then wait for the store's answer.
  await host.page.getByRole('navigation').getByRole('link', { name: 'More' }).click();
  await host.page.getByRole('button', { name: 'Sign out' }).click();
  await expect(host.page.getByRole('textbox', { name: 'Email' })).toBeVisible();
  await host.page.waitForTimeout(2_500);
  expect(await host.quit()).toBe(0);
  host = await launchHost(user, [], decidedStart);
  await expect(host.page.getByRole('heading', { name: 'Sign in to Zentia' })).toBeVisible({ timeout: 20_000 });
  expect(startDocument(host)).toBe('/sign-in.en.html');
});

test('signing in with e-mail and password in the desktop app', async () => {
  const page = await signInScreen();
  // Inside the Host the Apple button stays hidden too: no desktop sign-in page is configured.
  await expect(page.getByRole('button', { name: 'Continue with Apple' })).toHaveCount(0);
  await page.getByRole('textbox', { name: 'Email' }).fill(DEMO.email);
  await page.getByPlaceholder('Password').fill('wrong-password');
  await page.getByPlaceholder('Password').press('Enter');
  await expect(page.getByPlaceholder('Password')).toHaveAccessibleDescription('These credentials do not match our records.');

  await page.getByPlaceholder('Password').fill(DEMO.password);
  await page.getByRole('button', { name: 'Sign in' }).click();
  await expect(page.getByRole('heading', { name: 'Home' })).toBeVisible();
  await page.screenshot({ path: shot('home') });
});

test('creating an account in the desktop app, which stays signed in after a restart', async () => {
  const page = await signInScreen();
  await page.getByRole('link', { name: 'Create' }).click();
  const email = `host-${Date.now()}@zentia.test`;
  await page.getByRole('textbox', { name: 'Your name' }).fill('Host E2E');
  await page.getByRole('textbox', { name: 'Email' }).fill(email);
  await page.getByPlaceholder('At least 8 characters').fill('secret-host-1');
  await page.getByRole('button', { name: 'Sign up' }).click();
  await expect(page.getByRole('heading', { name: 'Home' })).toBeVisible();
  await expect(page.locator('a[href="/profile"]')).toContainText(email);

  // Origin storage writes settle before an orderly quit; the next start finds the session.
  await page.waitForTimeout(2_500);
  expect(await host!.quit()).toBe(0);
  host = await launchHost(user);
  await expect(host.page.getByRole('heading', { name: 'Home' })).toBeVisible({ timeout: 20_000 });
  await expect(host.page.locator('a[href="/profile"]')).toContainText('Host E2E');
});

/** A stand-in for the desktop sign-in page: it sends the browser straight back to the app. */
async function standInSignInPage(answer: (state: string) => string) {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url ?? '/', 'http://127.0.0.1');
    if (url.pathname !== '/apple.html') {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(302, { Location: `zentia://auth/apple?${answer(url.searchParams.get('state') ?? '')}` }).end();
  });
  await new Promise<void>((r) => server.listen(0, '127.0.0.1', r));
  const url = `http://127.0.0.1:${(server.address() as AddressInfo).port}`;
  return { url, close: () => new Promise<void>((r) => server.close(() => r())) };
}

/** What the system browser would do with the opened address: follow it to the app's deep link. */
async function followToDeepLink(opened: string): Promise<string> {
  const answer = await fetch(opened, { redirect: 'manual' });
  expect(answer.status).toBe(302);
  return answer.headers.get('location')!;
}

test('Apple sign-in through the system browser and a deep link, with a configured sign-in page', async () => {
  const standIn = await standInSignInPage((state) => `state=${state}&id_token=stand-in-token&name=Ana%20Host&code=auth-code`);
  const opened = openerRecord(user.home);
  try {
    const page = await signInScreen(opened.env);
    await runScriptInPage(page, appleHostBundle());
    await page.evaluate((authUrl) => {
      const w = window as unknown as Record<string, unknown>;
      ZentiaAppleHost.signInWithAppleInHost(authUrl).then(
        (r) => (w.__apple = r),
        (e: Error) => (w.__apple = `error: ${e.message}`),
      );
    }, standIn.url);

    await expect.poll(opened.urls).toHaveLength(1);
    const [openedUrl] = opened.urls();
    expect(openedUrl).toMatch(new RegExp(`^${standIn.url}/apple\\.html\\?state=[0-9a-f]{32}$`));
    const link = await followToDeepLink(openedUrl!);
    expect(link).toMatch(/^zentia:\/\/auth\/apple\?state=[0-9a-f]{32}&id_token=stand-in-token/);

    // A second launch hands the link to the running app and leaves at once.
    expect(await runHostToExit(user, [link])).toBe(0);
    await expect.poll(() => page.evaluate(() => (window as unknown as Record<string, unknown>).__apple)).toEqual({
      idToken: 'stand-in-token',
      name: 'Ana Host',
      authorizationCode: 'auth-code',
    });
  } finally {
    await standIn.close();
  }
});

test('an Apple answer for another attempt is refused, and a cancel ends quietly', async () => {
  let answer = (_state: string) => `state=${'0'.repeat(32)}&id_token=forged`;
  const standIn = await standInSignInPage((state) => answer(state));
  const opened = openerRecord(user.home);
  try {
    const page = await signInScreen(opened.env);
    await runScriptInPage(page, appleHostBundle());
    const attempt = async (n: number) => {
      await page.evaluate((authUrl) => {
        const w = window as unknown as Record<string, unknown>;
        w.__apple = undefined;
        ZentiaAppleHost.signInWithAppleInHost(authUrl).then(
          (r) => (w.__apple = r),
          (e: Error) => (w.__apple = `error: ${e.message}`),
        );
      }, standIn.url);
      await expect.poll(opened.urls).toHaveLength(n);
      expect(await runHostToExit(user, [await followToDeepLink(opened.urls()[n - 1]!)])).toBe(0);
      await expect.poll(() => page.evaluate(() => (window as unknown as Record<string, unknown>).__apple)).not.toBeUndefined();
      return page.evaluate(() => (window as unknown as Record<string, unknown>).__apple);
    };

    expect(await attempt(1)).toBe('error: State mismatch in Apple callback');
    answer = () => 'error=cancelled';
    expect(await attempt(2)).toBeNull();
  } finally {
    await standIn.close();
  }
});
