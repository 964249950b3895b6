import { expect, test } from '@playwright/test';
import fs from 'node:fs';
import path from 'node:path';
import { demoSession, storeSession, type SandboxSession } from '../fixtures/scannerSession';
import { e2eEnv } from '../support/env';

// Every entry of the More tab opens its own page, which has a back arrow to the tab.
const ENTRIES: [label: string, address: RegExp][] = [
  ['Orders & tickets', /\/orders$/],
  ['Buyers', /\/buyers$/],
  ['Reviews', /\/reviews$/],
  ['Team & roles', /\/team$/],
  ['Payments', /\/payments$/],
  ['Notifications', /\/notifications$/],
  ['Settings', /\/settings$/],
  ['Support', /\/support$/],
];

let session: SandboxSession;

test.describe('the More tab in Chromium', () => {
  test.skip(!fs.existsSync(e2eEnv.sandboxBin), 'no sandbox executable built');

  test.beforeAll(async ({ request }) => {
    session = await demoSession(request);
  });

  test('each entry opens its page, whose back arrow returns to More', async ({ page }) => {
    await page.setViewportSize({ width: 1280, height: 840 });
    await storeSession(page, session);
    await page.goto('/more');
    await expect(page.getByRole('heading', { name: 'More', level: 1 })).toBeVisible();
    await page.screenshot({ path: path.join(e2eEnv.artifacts, 'more-entries.png') });

    for (const [label, address] of ENTRIES) {
      await test.step(label, async () => {
        await page.getByRole('link', { name: new RegExp(`^${label.replace(/[&]/g, '\\$&')}\\b`) }).click();
        await expect(page).toHaveURL(address);
        await expect(page.getByRole('button', { name: 'Back' }).first()).toBeVisible();
        await expect(page.getByText('Page not found')).toHaveCount(0);
        await page.getByRole('button', { name: 'Back' }).first().click();
        await expect(page).toHaveURL(/\/more$/);
      });
    }
  });
});
