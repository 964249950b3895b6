import { expect, test, type Page } from '@playwright/test';
import fs from 'node:fs';
import path from 'node:path';
import { demoSession, storeSession, type SandboxSession } from '../fixtures/scannerSession';
import { e2eEnv, ONE_SHOT, sandboxUrl } from '../support/env';

const shot = (name: string) => path.join(e2eEnv.artifacts, `pages-${name}.png`);
const EVENT = 'Jazz Evening at the Fortress';

let session: SandboxSession;
let eventUuid: string;

/** A page of its own: neither the sidebar nor the tab bar, and one back arrow. */
async function expectFullPage(page: Page) {
  await expect(page.getByRole('button', { name: 'Back' })).toBeVisible();
  await expect(page.locator('aside')).toHaveCount(0);
  await expect(page.getByRole('navigation')).toHaveCount(0);
}

test.describe('full pages and the not-found screen in Chromium', () => {
  test.skip(!fs.existsSync(e2eEnv.sandboxBin), 'no sandbox executable built');

  test.beforeAll(async ({ request }) => {
    session = await demoSession(request);
    const answer = await request.get(`${sandboxUrl()}/api/organizer/v1/events`, {
      params: { search: EVENT, per_page: 20, page: 1 },
      headers: { ...ONE_SHOT, Authorization: `Bearer ${session.access_token}`, Accept: 'application/json' },
    });
    expect(answer.ok()).toBe(true);
    const found = ((await answer.json()).data as { uuid: string; name: string }[]).find((e) => e.name === EVENT);
    expect(found, `the demo event "${EVENT}"`).toBeDefined();
    eventUuid = found!.uuid;
  });

  test.beforeEach(async ({ page }) => storeSession(page, session));

  test('at 1,179 px a row of the list opens the event as a page, whose arrow returns to the list', async ({ page }) => {
    await page.setViewportSize({ width: 1179, height: 840 });
    await page.goto('/events');
    await page.getByRole('list', { name: 'Events' }).getByRole('button', { name: new RegExp(EVENT) }).click();
    await expect(page).toHaveURL(new RegExp(`/events/${eventUuid}$`));
    await expect(page.getByRole('heading', { name: EVENT })).toBeVisible();
    await expect(page.getByRole('heading', { name: 'Event', level: 1 })).toBeVisible();
    await expectFullPage(page);
    await page.screenshot({ path: shot('detail-1179') });

    await page.getByRole('button', { name: 'Back' }).click();
    await expect(page).toHaveURL(/\/events$/);
    await expect(page.getByRole('heading', { name: 'Events', level: 1 })).toBeVisible();
    await expect(page.locator('aside')).toBeVisible();
  });

  test('at 1,280 px the event opened by its address is a page too; the split view stays in the tab', async ({ page }) => {
    await page.goto('/events');
    await page.getByRole('list', { name: 'Events' }).getByRole('button', { name: new RegExp(EVENT) }).click();
    await expect(page.locator('[data-pane="detail"]').getByRole('heading', { name: EVENT })).toBeVisible();
    await expect(page.locator('aside')).toBeVisible();

    // A fresh load has no page of the app's own to go back to: the arrow leads to the events tab.
    await page.goto(`/events/${eventUuid}`);
    await expect(page.getByRole('heading', { name: EVENT })).toBeVisible();
    await expectFullPage(page);
    await expect(page.getByText('Ticket categories')).toBeVisible();
    await page.screenshot({ path: shot('detail-1280') });
    await page.setViewportSize({ width: 960, height: 720 });
    await expectFullPage(page);
    await page.screenshot({ path: shot('detail-960'), fullPage: true });
    await page.setViewportSize({ width: 1280, height: 840 });

    await page.getByRole('button', { name: 'Back' }).click();
    await expect(page).toHaveURL(/\/events$/);
    await expect(page.locator('aside')).toBeVisible();
  });

  test('the profile is a page without the sidebar; its arrow returns to the area it was opened from', async ({ page }) => {
    await page.goto('/events');
    await page.locator('aside a[href="/profile"]').click();
    await expect(page).toHaveURL(/\/profile$/);
    await expect(page.getByRole('heading', { name: 'Profile', level: 1 })).toBeVisible();
    await expectFullPage(page);
    await page.screenshot({ path: shot('profile-1280') });

    await page.getByRole('button', { name: 'Back' }).click();
    await expect(page).toHaveURL(/\/events$/);
    await expect(page.locator('aside')).toBeVisible();

    // Opened by its address on a narrow window, the arrow leads to the home tab.
    await page.setViewportSize({ width: 960, height: 720 });
    await page.goto('/profile');
    await expectFullPage(page);
    await page.screenshot({ path: shot('profile-960') });
    await page.getByRole('button', { name: 'Back' }).click();
    await expect(page).toHaveURL(/\/$/);
    await expect(page.getByRole('navigation')).toBeVisible();
  });

  test('an unknown address shows the not-found screen, whose button leads home', async ({ page }) => {
    await page.goto('/no/such/page');
    await expect(page.getByRole('heading', { name: 'Page not found', level: 1 })).toBeVisible();
    await expect(page.getByText('There is nothing at this address.')).toBeVisible();
    await page.screenshot({ path: shot('not-found-1280') });
    await page.setViewportSize({ width: 960, height: 720 });
    await page.screenshot({ path: shot('not-found-960') });

    await page.getByRole('link', { name: 'Back to Home' }).click();
    await expect(page).toHaveURL(/\/$/);
    await expect(page.getByRole('heading', { name: 'Home', level: 1 })).toBeVisible();
    await expect(page.getByRole('navigation')).toBeVisible();
  });
});
