import { expect, test, type APIRequestContext, type Page, type Request } from '@playwright/test';
import fs from 'node:fs';
import path from 'node:path';
import { demoSession, storeSession, type SandboxSession } from '../fixtures/scannerSession';
import { e2eEnv, ONE_SHOT, sandboxUrl } from '../support/env';

const API = () => `${sandboxUrl()}/api/organizer/v1`;
const PREFS = '/settings/cabinet-preferences';
const shot = (name: string) => path.join(e2eEnv.artifacts, `language-${name}.png`);

test.skip(!fs.existsSync(e2eEnv.sandboxBin), 'no sandbox executable built');

type Prefs = Record<string, unknown> & { locale: string };

async function readPrefs(request: APIRequestContext, session: SandboxSession): Promise<Prefs> {
  const answer = await request.get(`${API()}${PREFS}`, { headers: { ...ONE_SHOT, Authorization: `Bearer ${session.access_token}` } });
  expect(answer.ok(), `GET ${PREFS}`).toBe(true);
  return (await answer.json()).data as Prefs;
}

/** Changes the cabinet's language on the service, as the organizer would from another device. */
async function savePrefs(request: APIRequestContext, session: SandboxSession, prefs: Prefs) {
  const answer = await request.put(`${API()}${PREFS}`, {
    headers: { ...ONE_SHOT, Authorization: `Bearer ${session.access_token}` },
    data: prefs,
  });
  expect(answer.ok(), `PUT ${PREFS}: ${await answer.text()}`).toBe(true);
}

/**
 * The window is hidden and shown again (minimised and restored). Headless Chromium keeps every
 * page visible whatever happens to its window, so the page is told so the way the engine would
 * tell it: the visibility state changes and `visibilitychange` fires, once for each step.
 */
async function hideAndShowWindow(page: Page) {
  await page.evaluate(() => {
    const become = (state: 'hidden' | 'visible') => {
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => state });
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => state === 'hidden' });
      document.dispatchEvent(new Event('visibilitychange'));
    };
    become('hidden');
    become('visible');
  });
}

const isPrefsRead = (r: Request) => r.method() === 'GET' && new URL(r.url()).pathname.endsWith(PREFS);
const isRead = (apiPath: string) => (r: Request) =>
  r.method() === 'GET' && new URL(r.url()).pathname === new URL(`${API()}${apiPath}`).pathname;

const sidebarTexts = {
  en: ['Home', 'Events', 'Scanner', 'Analytics', 'More'],
  ru: ['Главная', 'События', 'Сканер', 'Аналитика', 'Ещё'],
  sr: ['Početna', 'Događaji', 'Skener', 'Analitika', 'Više'],
};

test.describe('language in Chromium against the sandbox', () => {
  let session: SandboxSession;
  let original: Prefs | undefined;

  test.beforeEach(async ({ request }) => {
    session = await demoSession(request);
    original = await readPrefs(request, session);
  });

  test.afterEach(async ({ request }) => {
    // The sandbox is shared by every journey of the run: the cabinet goes back to its language.
    if (original) await savePrefs(request, session, original);
  });

  test('the cabinet language set on the service re-renders the texts and goes out in X-Language', async ({ page, request }) => {
    expect(original!.locale).toBe('en');
    await storeSession(page, session);
    const firstRead = page.waitForRequest(isPrefsRead);
    await page.goto('/');
    expect((await firstRead).headers()['x-language']).toBe('en');
    const nav = page.getByRole('navigation');
    await expect(nav.getByRole('link')).toHaveText(sidebarTexts.en);
    await expect(page.getByRole('heading', { name: 'Home' })).toBeVisible();

    // Each switch is followed by a screen not opened before, so its first request is a fresh one.
    const switches = [
      { locale: 'ru', tab: 1, route: /\/events$/, apiPath: '/events' },
      { locale: 'sr', tab: 2, route: /\/scanner$/, apiPath: '/scanner/events' },
    ] as const;
    for (const { locale, tab, route, apiPath } of switches) {
      await savePrefs(request, session, { ...original!, locale });
      // Coming back to the window asks for the preferences again; the answer switches the UI.
      const reread = page.waitForRequest(isPrefsRead);
      await hideAndShowWindow(page);
      await reread;
      await expect(nav.getByRole('link')).toHaveText(sidebarTexts[locale]);
      await expect(page.getByRole('heading', { name: sidebarTexts[locale][0] })).toBeVisible();
      await page.screenshot({ path: shot(`home-${locale}-1280`) });

      // The next request to the service asks for answers in the new language.
      const next = page.waitForRequest(isRead(apiPath));
      await nav.getByRole('link', { name: sidebarTexts[locale][tab] }).click();
      expect((await next).headers()['x-language']).toBe(locale);
      await expect(page).toHaveURL(route);
      await nav.getByRole('link', { name: sidebarTexts[locale][0] }).click();
      await expect(page).toHaveURL(/\/$/);
    }

    // A reload keeps the language.
    await page.reload();
    await expect(nav.getByRole('link')).toHaveText(sidebarTexts.sr);
  });
});
