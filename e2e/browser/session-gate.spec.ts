import { expect, test, type Page } from '@playwright/test';
import path from 'node:path';
import fs from 'node:fs';
import { demoSession, type SandboxSession } from '../fixtures/scannerSession';
import { e2eEnv, ONE_SHOT, sandboxUrl } from '../support/env';

const user = { id: 1, name: 'Ana Petrović', email: 'ana@zentia.test' };

/** Records every fetch() the page makes to its own origin; the Host's scheme cannot answer them. */
async function watchOwnOriginFetches(page: Page) {
  await page.addInitScript(() => {
    const own: string[] = [];
    (window as unknown as { __ownFetches: string[] }).__ownFetches = own;
    const original = window.fetch.bind(window);
    window.fetch = (input: RequestInfo | URL, init?: RequestInit) => {
      const url = new URL(input instanceof Request ? input.url : String(input), location.href);
      if (url.origin === location.origin) own.push(url.pathname);
      return original(input, init);
    };
  });
}

/**
 * Starts the page signed in with a real session of the sandbox (the signed-in app calls the
 * service at once, which refuses a made-up token), under a user record of the journey's own, so
 * the profile card can be checked with a name, or without one.
 */
async function storeSession(page: Page, session: SandboxSession, storedUser: object | null) {
  await page.addInitScript(
    ({ s, u }) => {
      // Only the first load of a test starts signed in; a sign-out must stick across reloads.
      if (sessionStorage.getItem('e2e.seeded')) return;
      sessionStorage.setItem('e2e.seeded', '1');
      localStorage.setItem('zentia.secure.zentia.auth.access_token', s.access_token);
      localStorage.setItem('zentia.secure.zentia.auth.expires_at', String(Date.now() + s.expires_in * 1000));
      if (u) localStorage.setItem('zentia.app.zentia.auth.user', JSON.stringify(u));
      localStorage.setItem('zentia.app.zentia.auth.organizer', JSON.stringify(s.organizer));
    },
    { s: session, u: storedUser },
  );
}

const shot = (name: string) => path.join(e2eEnv.artifacts, `session-gate-${name}.png`);

test.describe('session gate in Chromium', () => {
  test('a guest lands on the sign-in screen', async ({ page }) => {
    await watchOwnOriginFetches(page);
    await page.goto('/');
    await expect(page).toHaveURL(/\/login$/);
    await expect(page.getByRole('heading', { name: 'Sign in to Zentia' })).toBeVisible();
    await expect(page.getByRole('img', { name: 'Zentia' })).toBeVisible();
    await expect(page.getByRole('navigation')).toHaveCount(0);
    await page.screenshot({ path: shot('guest-1280') });
    expect(await page.evaluate(() => (window as unknown as { __ownFetches: string[] }).__ownFetches)).toEqual([]);
  });

  test('a stored session lands on the home tab with the sidebar', async ({ page, request }) => {
    test.skip(!fs.existsSync(e2eEnv.sandboxBin), 'no sandbox executable built');
    await watchOwnOriginFetches(page);
    await storeSession(page, await demoSession(request), user);
    await page.goto('/login');
    await expect(page).toHaveURL(/\/$/);
    const nav = page.getByRole('navigation');
    await expect(page.getByRole('heading', { name: 'Home' })).toBeVisible();
    await expect(nav.getByRole('link')).toHaveText(['Home', 'Events', 'Scanner', 'Analytics', 'More']);
    await expect(nav.getByRole('link', { name: 'Home' })).toHaveAttribute('aria-current', 'page');
    const card = page.locator('a[href="/profile"]');
    await expect(card).toContainText('AN');
    await expect(card).toContainText('Ana Petrović');
    await expect(card).toContainText('ana@zentia.test');
    // The sidebar is 256 px wide on the left.
    const box = await page.locator('aside').boundingBox();
    expect(box?.x).toBe(0);
    expect(box?.width).toBe(256);
    await page.screenshot({ path: shot('home-1280') });

    await nav.getByRole('link', { name: 'Events' }).click();
    await expect(page).toHaveURL(/\/events$/);
    await expect(nav.getByRole('link', { name: 'Events' })).toHaveAttribute('aria-current', 'page');
    await expect(nav.getByRole('link', { name: 'Home' })).not.toHaveAttribute('aria-current', 'page');

    // A reload keeps the open route and the session.
    await page.reload();
    await expect(page.getByRole('heading', { name: 'Events' })).toBeVisible();
    expect(await page.evaluate(() => (window as unknown as { __ownFetches: string[] }).__ownFetches)).toEqual([]);
  });

  test('a narrow window gets the bottom tab bar instead of the sidebar', async ({ page, request }) => {
    test.skip(!fs.existsSync(e2eEnv.sandboxBin), 'no sandbox executable built');
    await storeSession(page, await demoSession(request), { id: 2, email: 'noname@zentia.test' });
    await page.setViewportSize({ width: 960, height: 720 });
    await page.goto('/scanner');
    await expect(page.getByRole('heading', { name: 'Scanner' })).toBeVisible();
    await expect(page.locator('aside')).toHaveCount(0);
    const nav = page.getByRole('navigation');
    await expect(nav.getByRole('link')).toHaveText(['Home', 'Events', 'Scanner', 'Analytics', 'More']);
    const bar = await nav.boundingBox();
    expect(Math.round((bar?.y ?? 0) + (bar?.height ?? 0))).toBe(720);
    await page.screenshot({ path: shot('scanner-960') });

    // Widening the window brings the sidebar back; the user without a name shows "ZE".
    await page.setViewportSize({ width: 1280, height: 800 });
    await expect(page.locator('aside')).toBeVisible();
    await expect(page.locator('a[href="/profile"]')).toContainText('ZE');
    await expect(page.locator('a[href="/profile"]')).toContainText('Profile');
  });

  test('a session signed in on the sandbox service lands on the home tab', async ({ page, request }) => {
    test.skip(!fs.existsSync(e2eEnv.sandboxBin), 'no sandbox executable built');
    const answer = await request.post(`${sandboxUrl()}/api/organizer/v1/auth/login`, {
      headers: ONE_SHOT,
      data: { email: 'demo@zentia.test', password: 'demo12345' },
    });
    expect(answer.ok()).toBe(true);
    const envelope = await answer.json();
    expect(envelope.success).toBe(true);
    const session = envelope.data;
    expect(typeof session.access_token).toBe('string');
    await page.addInitScript((s) => {
      localStorage.setItem('zentia.secure.zentia.auth.access_token', s.access_token);
      localStorage.setItem('zentia.secure.zentia.auth.expires_at', String(Date.now() + s.expires_in * 1000));
      localStorage.setItem('zentia.app.zentia.auth.user', JSON.stringify(s.user));
      localStorage.setItem('zentia.app.zentia.auth.organizer', JSON.stringify(s.organizer));
    }, session);
    await page.goto('/');
    await expect(page.getByRole('heading', { name: 'Home' })).toBeVisible();
    const card = page.locator('a[href="/profile"]');
    await expect(card).toContainText(session.user.email);
    if (session.user.name) await expect(card).toContainText(session.user.name);
    await page.screenshot({ path: shot('sandbox-home-1280') });
  });
});
