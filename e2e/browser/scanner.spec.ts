import { chromium, expect, test, type Browser, type Page } from '@playwright/test';
import fs from 'node:fs';
import path from 'node:path';
import { makeQrVideo } from '../fixtures/qrVideo';
import { demoSession, doorTickets, handheldBurst, storeSession, type DoorTickets, type SandboxSession } from '../fixtures/scannerSession';
import { e2eEnv } from '../support/env';

const shot = (name: string) => path.join(e2eEnv.artifacts, `scanner-${name}.png`);
const mediaDir = path.join(e2eEnv.artifacts, '..', 'scanner-media');
const chromiumArgs = ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'];

let session: SandboxSession;
let door: DoorTickets;

test.skip(!fs.existsSync(e2eEnv.sandboxBin), 'no sandbox executable built');

test.beforeAll(async ({ request }) => {
  session = await demoSession(request);
  door = await doorTickets(request, session);
});

/** A browser whose only camera shows `code` as a QR code. */
async function withCamera<T>(code: string, run: (page: Page) => Promise<T>, baseURL: string): Promise<T> {
  const browser: Browser = await chromium.launch({
    executablePath: process.env.ZENTIA_CHROMIUM ?? '/usr/bin/chromium',
    args: [...chromiumArgs, '--use-fake-device-for-media-stream', `--use-file-for-fake-video-capture=${makeQrVideo(code, mediaDir)}`],
  });
  try {
    const context = await browser.newContext({ baseURL, viewport: { width: 1280, height: 840 }, permissions: ['camera'] });
    const page = await context.newPage();
    // A session of its own: the app may renew its token, which retires the one it started with.
    await storeSession(page, await demoSession(context.request));
    return await run(page);
  } finally {
    await browser.close();
  }
}

const resultSheet = (page: Page) => page.getByRole('dialog');

async function openScanner(page: Page) {
  await page.goto(`/scanner?eventUuid=${door.event.uuid}`);
  await expect(page.getByTestId('event-selector-card')).toContainText(door.event.name);
  // The parameter is read once and leaves the address.
  await expect(page).toHaveURL(/\/scanner$/);
}

test.describe('scanner in Chromium against the sandbox', () => {
  test('camera: a valid ticket, the same again, refunded, another event and unknown', async ({ baseURL }) => {
    const [code] = door.valid;
    await withCamera(code!, async (page) => {
      await openScanner(page);
      await expect(page.getByTestId('camera-video')).toBeVisible();
      const sheet = resultSheet(page);
      await expect(sheet).toContainText('Ticket valid', { timeout: 15_000 });
      await expect(sheet).toContainText(code!);
      await expect(sheet).toContainText(/Checked in at \d\d:\d\d/);
      await expect(sheet.getByRole('button', { name: 'Undo check-in' })).toBeVisible();
      await page.screenshot({ path: shot('result-valid-1280') });
      // Enter closes the sheet; the same ticket held up is read again at once.
      await page.keyboard.press('Enter');
      await expect(sheet).toContainText('Already used', { timeout: 15_000 });
      await expect(sheet).toContainText(/Ticket was scanned at \d\d:\d\d/);
      await page.screenshot({ path: shot('result-already-used-1280') });
      await page.keyboard.press('Escape');
      await expect(sheet).toHaveCount(0);
      await expect(page.getByTestId('checkin-stats')).toContainText('Entered');
      await expect(page.getByRole('tab', { name: 'Camera' })).toBeInViewport();
      await page.screenshot({ path: shot('camera-1280') });
      await page.setViewportSize({ width: 960, height: 720 });
      await expect(page.getByRole('tab', { name: 'Camera' })).toBeInViewport();
      await expect(page.getByTestId('camera-video')).toBeVisible();
      await page.screenshot({ path: shot('camera-960') });
    }, baseURL!);

    const cases: Array<[string, string, string, string]> = [
      ['refunded', door.refunded, 'Ticket invalid', 'Order has been refunded'],
      ['other-event', door.otherEvent, 'Ticket for another event', `This ticket is for "${door.other.name}"`],
      ['unknown', 'ZTNOSUCHTICKET0', 'Ticket not found', "The QR code doesn't belong to your events"],
    ];
    for (const [name, ticketCode, title, subtitle] of cases) {
      await withCamera(ticketCode, async (page) => {
        await openScanner(page);
        const sheet = resultSheet(page);
        await expect(sheet).toContainText(title, { timeout: 15_000 });
        await expect(sheet).toContainText(subtitle);
        await expect(sheet.getByRole('button', { name: 'Scan next' })).toBeVisible();
        await page.screenshot({ path: shot(`result-${name}-1280`) });
      }, baseURL!);
    }
  });

  test('typed code with undo, and a handheld-scanner burst in camera mode', async ({ page }) => {
    const code = door.valid[1]!;
    await storeSession(page, session);
    await openScanner(page);
    // Without a camera the screen asks for one.
    await expect(page.getByRole('heading', { name: 'Scan tickets with the camera' })).toBeVisible();
    await page.screenshot({ path: shot('no-camera-1280') });

    await page.getByRole('tab', { name: 'Manual' }).click();
    await page.getByRole('button', { name: 'Check' }).click();
    await expect(page.getByText('At least 2 characters')).toBeVisible();
    await page.screenshot({ path: shot('manual-refused-1280') });
    await page.getByRole('textbox', { name: 'Enter ticket code' }).fill(` ${code} `);
    await page.keyboard.press('Enter');
    const sheet = resultSheet(page);
    await expect(sheet).toContainText('Ticket valid');
    await sheet.getByRole('button', { name: 'Undo check-in' }).click();
    await expect(page.getByText('Check-in cancelled')).toBeVisible();
    await expect(sheet).toHaveCount(0);
    // Undone: the same ticket is valid again.
    await page.getByRole('textbox', { name: 'Enter ticket code' }).fill(code);
    await page.keyboard.press('Enter');
    await expect(sheet).toContainText('Ticket valid');
    await sheet.getByRole('button', { name: 'Continue' }).click();
    await expect(page.getByRole('tab', { name: 'Manual' })).toHaveAttribute('aria-selected', 'true');

    // A handheld scanner types the code and Enter in a burst while a mode tab has the focus.
    await page.getByRole('tab', { name: 'Camera' }).click();
    // Its keys, Enter too, are kept from the focused tab.
    expect(await handheldBurst(page, door.valid[2]!)).toBe(true);
    await expect(sheet).toContainText('Ticket valid');
    await expect(sheet).toContainText(door.valid[2]!);
    // The sheet stays for the burst's Enter; a person's Space closes it.
    await page.keyboard.press(' ');
    await expect(sheet).toHaveCount(0);
    await expect(page.getByRole('tab', { name: 'Camera' })).toHaveAttribute('aria-selected', 'true');

    await page.getByRole('tab', { name: 'History' }).click();
    await expect(page.getByTestId('history-row').first()).toBeVisible();
    await expect(page.getByText('Recent scans')).toBeVisible();
    await page.screenshot({ path: shot('history-1280') });
    await page.getByRole('button', { name: 'Change event' }).click();
    await expect(page.getByRole('dialog', { name: 'Pick event' })).toBeVisible();
    await page.screenshot({ path: shot('event-picker-1280') });
    await page.keyboard.press('Escape');
    await expect(page.getByRole('dialog')).toHaveCount(0);
  });

  test('offline: a check-in from the downloaded tickets, uploaded when the connection returns', async ({ page, context }) => {
    const code = door.valid[3]!;
    await storeSession(page, session);
    await openScanner(page);
    const bar = page.getByTestId('offline-status-bar');
    await expect(bar).toContainText('Offline not ready');
    await bar.getByRole('button', { name: 'Download' }).click();
    await expect(page.getByText('Tickets downloaded')).toBeVisible();
    await expect(bar).toContainText('Offline ready');

    await context.setOffline(true);
    await expect(bar).toContainText('Offline');
    await page.getByRole('tab', { name: 'Manual' }).click();
    await page.getByRole('textbox', { name: 'Enter ticket code' }).fill(code);
    await page.keyboard.press('Enter');
    const sheet = resultSheet(page);
    await expect(sheet).toContainText('Ticket valid');
    await page.screenshot({ path: shot('offline-valid-1280') });
    await sheet.getByRole('button', { name: 'Continue' }).click();
    await expect(bar).toContainText('1 scan pending');
    await expect(bar).toContainText("Will upload once you're back online");
    await page.screenshot({ path: shot('offline-pending-1280') });

    await context.setOffline(false);
    await expect(page.getByText('Uploaded 1 check-in')).toBeVisible();
    await expect(bar).toContainText('Offline ready');
    // The service now knows the ticket as checked in.
    await page.getByRole('textbox', { name: 'Enter ticket code' }).fill(code);
    await page.keyboard.press('Enter');
    await expect(sheet).toContainText('Already used');
  });
});
