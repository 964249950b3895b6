import { expect, test, type Locator, type Page } from '@playwright/test';
import fs from 'node:fs';
import path from 'node:path';
import { demoSession, doorTickets, handheldBurst, storeSession, type DoorTickets, type SandboxSession } from '../fixtures/scannerSession';
import { e2eEnv, ONE_SHOT, sandboxUrl } from '../support/env';
import { sandboxSwitch } from '../support/sandboxProxy';

// Door staff at work: typed codes, a small window, a service that goes away and comes back.
// The browser here has no camera, as many door laptops don't.

const shot = (name: string) => path.join(e2eEnv.artifacts, `scanner-door-${name}.png`);
const API = () => `${sandboxUrl()}/api/organizer/v1`;
const SMALL_WINDOW = { width: 960, height: 640 };

let session: SandboxSession;
let door: DoorTickets;
/** Valid tickets of this file: a slice the other scanner journeys leave alone. */
let mine: string[];

test.skip(!fs.existsSync(e2eEnv.sandboxBin), 'no sandbox executable built');

test.beforeAll(async ({ request }) => {
  session = await demoSession(request);
  door = await doorTickets(request, session);
  mine = door.valid.slice(20, 26);
  expect(mine).toHaveLength(6);
});

async function openScanner(page: Page) {
  await storeSession(page, session);
  await page.goto(`/scanner?eventUuid=${door.event.uuid}`);
  await expect(page.getByTestId('event-selector-card')).toContainText(door.event.name);
  await expect(page).toHaveURL(/\/scanner$/);
}

const resultSheet = (page: Page) => page.getByRole('dialog');
const codeField = (page: Page) => page.getByRole('textbox', { name: 'Enter ticket code' });
/** The bar's connection label, not its "Offline ready" title. */
const connection = (bar: Locator, label: 'Online' | 'Offline') => bar.getByText(label, { exact: true });

async function boxOf(locator: Locator) {
  const box = await locator.boundingBox();
  if (!box) throw new Error(`${locator} has no box on screen`);
  return box;
}
type Box = { x: number; y: number; width: number; height: number };
const overlap = (a: Box, b: Box) => a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;

test.describe('scanner at the door', () => {
  test('a code typed in lower case is shown in capitals and admitted; without a camera the next one is typed too', async ({ page }) => {
    const code = mine[0]!;
    await openScanner(page);
    await expect(page.getByRole('heading', { name: 'Scan tickets with the camera' })).toBeVisible();
    await page.getByRole('tab', { name: 'Manual' }).click();
    await codeField(page).pressSequentially(code.toLowerCase());
    await expect(codeField(page)).toHaveValue(code);
    await page.keyboard.press('Enter');
    const sheet = resultSheet(page);
    await expect(sheet).toContainText('Ticket valid');
    await expect(sheet).toContainText(code);
    await expect(sheet).toContainText('No camera is available, so the next code is typed by hand.');
    await sheet.getByRole('button', { name: 'Continue' }).click();
    await expect(page.getByRole('tab', { name: 'Manual' })).toHaveAttribute('aria-selected', 'true');

    // A refusal's "Scan next" would go to the camera; there is none, so manual entry stays.
    await codeField(page).pressSequentially('ztdoornosuch1');
    await page.keyboard.press('Enter');
    await expect(sheet).toContainText('Ticket not found');
    await expect(sheet).toContainText('No camera is available');
    await page.screenshot({ path: shot('no-camera-note-1280') });
    await sheet.getByRole('button', { name: 'Scan next' }).click();
    await expect(page.getByRole('tab', { name: 'Manual' })).toHaveAttribute('aria-selected', 'true');
    await expect(codeField(page)).toBeVisible();
  });

  test('a lower-case code from a handheld scanner is admitted by the service', async ({ page }) => {
    const code = mine[1]!;
    await openScanner(page);
    await page.getByRole('tab', { name: 'Camera' }).click();
    await handheldBurst(page, code.toLowerCase());
    await expect(resultSheet(page)).toContainText('Ticket valid');
    await expect(resultSheet(page)).toContainText(code);
  });

  test('a lower-case code from a handheld scanner is admitted from the downloaded tickets', async ({ page }) => {
    const code = mine[2]!;
    await openScanner(page);
    const bar = page.getByTestId('offline-status-bar');
    await bar.getByRole('button', { name: /Download|Refresh/ }).click();
    await expect(bar).toContainText('Offline ready');
    await handheldBurst(page, code.toLowerCase());
    await expect(resultSheet(page)).toContainText('Ticket valid');
    await expect(resultSheet(page)).toContainText(code);
  });

  test.describe('in a 960 x 640 window', () => {
    test.use({ viewport: SMALL_WINDOW });

    test('a toast never covers the result sheet buttons', async ({ page }) => {
      const code = mine[3]!;
      await openScanner(page);
      await page.getByRole('tab', { name: 'Manual' }).click();
      await codeField(page).fill(code);
      await page.keyboard.press('Enter');
      const sheet = resultSheet(page);
      await expect(sheet).toContainText('Ticket valid');
      // The undo fails, so the sheet stays and an error toast comes up beside it.
      await page.route(`${API()}/tickets/scan/*`, (route) =>
        route.request().method() === 'DELETE' ? route.fulfill({ status: 500, json: { success: false, message: 'boom' } }) : route.continue(),
      );
      await sheet.getByRole('button', { name: 'Undo check-in' }).click();
      const toast = page.locator('[data-sonner-toast]').filter({ hasText: "Couldn't cancel check-in" });
      await expect(toast).toBeVisible();
      await expect(sheet).toBeVisible();
      // Let the toast finish sliding in before measuring.
      await expect(async () => {
        const first = await boxOf(toast);
        await page.waitForTimeout(100);
        expect(await boxOf(toast)).toEqual(first);
      }).toPass();
      const toastBox = await boxOf(toast);
      for (const button of await sheet.getByRole('button').all()) {
        await expect(button).toBeInViewport({ ratio: 1 });
        const buttonBox = await boxOf(button);
        expect(overlap(toastBox, buttonBox), `the toast covers "${await button.textContent()}"`).toBe(false);
      }
      await page.screenshot({ path: shot('sheet-and-toast-960x640') });
      await sheet.getByRole('button', { name: 'Continue' }).click();
      await expect(sheet).toHaveCount(0);
    });

    test('history keeps the mode switch in sight and scrolls inside', async ({ page, request }) => {
      // Enough scans for a list longer than the window.
      for (let i = 0; i < 14; i += 1) {
        const answer = await request.post(`${API()}/tickets/scan`, {
          headers: { ...ONE_SHOT, Authorization: `Bearer ${session.access_token}` },
          data: { qrcode: `ZTDOORHISTORY${i}`, event_uuid: door.event.uuid },
        });
        expect(answer.status()).toBeLessThan(500);
      }
      await openScanner(page);
      await page.getByRole('tab', { name: 'History' }).click();
      const rows = page.getByTestId('history-row');
      await expect(rows.nth(13)).toBeAttached();
      const tabs = page.getByRole('tablist');
      await expect(tabs).toBeInViewport({ ratio: 1 });
      await expect(rows.last()).not.toBeInViewport();
      const area = page.getByTestId('scanner-mode-area');
      expect(await area.evaluate((el) => el.scrollHeight > el.clientHeight)).toBe(true);
      await page.screenshot({ path: shot('history-960x640') });

      await rows.last().scrollIntoViewIfNeeded();
      await expect(rows.last()).toBeInViewport();
      await expect(tabs).toBeInViewport({ ratio: 1 });
      await expect(page.getByTestId('event-selector-card')).toBeInViewport();
      await page.screenshot({ path: shot('history-scrolled-960x640') });
      await page.getByRole('tab', { name: 'Manual' }).click();
      await expect(codeField(page)).toBeVisible();
    });
  });

  test('the bar says "Offline" within seconds of the service going away, and "Online" once it is back', async ({ page }) => {
    const service = await sandboxSwitch(page);
    await openScanner(page);
    const bar = page.getByTestId('offline-status-bar');
    await expect(connection(bar, 'Online')).toBeVisible();

    service.stop();
    const stoppedAt = Date.now();
    // Any request that gets no answer tells: here the history the tab asks for.
    await page.getByRole('tab', { name: 'History' }).click();
    await expect(connection(bar, 'Offline')).toBeVisible({ timeout: 5_000 });
    const offlineAfter = Date.now() - stoppedAt;
    await expect(connection(bar, 'Online')).toHaveCount(0);
    await page.screenshot({ path: shot('service-gone-1280') });
    // A scan no longer waits for a time-out: it is answered at once, from what is stored here.
    await page.getByRole('tab', { name: 'Manual' }).click();
    await codeField(page).fill(mine[4]!);
    await page.keyboard.press('Enter');
    await expect(resultSheet(page)).toContainText('Ticket not found', { timeout: 3_000 });
    await resultSheet(page).getByRole('button', { name: 'Scan next' }).click();

    service.start();
    const startedAt = Date.now();
    await expect(connection(bar, 'Online')).toBeVisible({ timeout: 12_000 });
    const onlineAfter = Date.now() - startedAt;
    test.info().annotations.push({ type: 'timing', description: `offline after ${offlineAfter} ms, online again after ${onlineAfter} ms` });
    await page.screenshot({ path: shot('service-back-1280') });
  });

  test('a window whose storage does not persist warns and offers no offline mode', async ({ page }) => {
    // Chromium reports the same quota for every profile; an in-memory one is made to look as
    // engines that tell them apart report it.
    await page.addInitScript(() => {
      Object.defineProperty(StorageManager.prototype, 'estimate', {
        configurable: true,
        value: () => Promise.resolve({ quota: 60 * 1024 * 1024, usage: 0 }),
      });
    });
    await openScanner(page);
    const warning = page.getByTestId('storage-warning');
    await expect(warning).toContainText('Offline mode is off in this window');
    await expect(warning).toContainText('This window keeps no data once it is closed');
    await expect(page.getByTestId('offline-status-bar')).toHaveCount(0);
    await expect(page.getByRole('button', { name: 'Download' })).toHaveCount(0);
    await page.screenshot({ path: shot('storage-warning-1280') });
    // Scans still go to the service.
    await page.getByRole('tab', { name: 'Manual' }).click();
    await codeField(page).fill(mine[5]!);
    await page.keyboard.press('Enter');
    await expect(resultSheet(page)).toContainText('Ticket valid');
  });
});
