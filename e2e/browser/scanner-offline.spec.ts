import { chromium, expect, test, type BrowserContext, type Page } from '@playwright/test';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { demoSession, doorTickets, storeSession, type DoorTickets, type SandboxSession } from '../fixtures/scannerSession';
import { e2eEnv } from '../support/env';

const shot = (name: string) => path.join(e2eEnv.artifacts, `scanner-offline-${name}.png`);
const chromiumArgs = ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'];
/** The door codes the camera journeys read; these journeys leave them alone. */
const CAMERA_CODES = ['ZTESWBMASWKT5Z5', 'ZTN7F5P1KB34ET6', 'ZT07X43WB81Q1ND', 'ZTKR58WCJHTRAC2', 'ZTYSMRDWR71ZB9C'];

let door: DoorTickets;
/** Paid, unused tickets of the door event that no other journey takes (those take from the front). */
let spare: string[];

test.skip(!fs.existsSync(e2eEnv.sandboxBin), 'no sandbox executable built');

test.beforeAll(async ({ request }) => {
  door = await doorTickets(request, await demoSession(request));
  spare = door.valid.filter((c) => !CAMERA_CODES.includes(c)).slice(8);
  if (spare.length < 2) throw new Error(`too few unused door tickets left: ${door.valid.join(', ')}`);
});

/** The session the page starts with, for every page of the context. */
async function signedIn(context: BrowserContext, session: SandboxSession) {
  await context.addInitScript((s) => {
    localStorage.setItem('zentia.secure.zentia.auth.access_token', s.access_token);
    localStorage.setItem('zentia.secure.zentia.auth.expires_at', String(Date.now() + s.expires_in * 1000));
    localStorage.setItem('zentia.app.zentia.auth.user', JSON.stringify(s.user));
    localStorage.setItem('zentia.app.zentia.auth.organizer', JSON.stringify(s.organizer));
  }, session);
}

async function openScanner(page: Page) {
  await page.goto(`/scanner?eventUuid=${door.event.uuid}`);
  await expect(page.getByTestId('event-selector-card')).toContainText(door.event.name);
}

async function typeCode(page: Page, code: string) {
  await page.getByRole('tab', { name: 'Manual' }).click();
  await page.getByRole('textbox', { name: 'Enter ticket code' }).fill(code);
  await page.keyboard.press('Enter');
}

const bar = (page: Page) => page.getByTestId('offline-status-bar');
const sheet = (page: Page) => page.getByRole('dialog');

test.describe('offline check-in in Chromium against the sandbox', () => {
  test('two tabs on the same data: a ticket admitted in one is already used in the other', async ({ baseURL, request }) => {
    const [code] = spare;
    // One profile on disk, as two tabs of one browser share it.
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'zentia-tabs-'));
    const context = await chromium.launchPersistentContext(profile, {
      executablePath: process.env.ZENTIA_CHROMIUM ?? '/usr/bin/chromium',
      args: chromiumArgs,
      baseURL,
      viewport: { width: 1280, height: 840 },
    });
    try {
      await signedIn(context, await demoSession(request));
      const first = context.pages()[0] ?? (await context.newPage());
      await openScanner(first);
      await bar(first).getByRole('button', { name: 'Download' }).click();
      await expect(first.getByText('Tickets downloaded')).toBeVisible();
      const second = await context.newPage();
      await openScanner(second);
      await expect(bar(second)).toContainText('Offline ready');

      // Without the service, each tab decides from what the profile holds.
      await context.setOffline(true);
      await typeCode(first, code!);
      await expect(sheet(first)).toContainText('Ticket valid');
      await typeCode(second, code!.toLowerCase());
      await expect(sheet(second)).toContainText('Already used');
      await expect(sheet(second)).toContainText(/Ticket was scanned at \d\d:\d\d/);
      await second.getByRole('button', { name: 'Scan next' }).click();
      // The other tab's queue shows here too.
      await expect(bar(second)).toContainText('1 scan pending');
      await second.screenshot({ path: shot('second-tab-1280') });

      // Back online, the check-in is uploaded once, whichever tab takes it.
      await context.setOffline(false);
      await expect(bar(first)).toContainText('Offline ready', { timeout: 15_000 });
      await expect(bar(second)).toContainText('Offline ready', { timeout: 15_000 });
      await typeCode(second, code!);
      await expect(sheet(second)).toContainText('Already used');
    } finally {
      await context.close();
      fs.rmSync(profile, { recursive: true, force: true });
    }
  });

  test('undo of a local scan that the automatic upload sent at once goes to the service', async ({ page, request }) => {
    const code = spare[1]!;
    await storeSession(page, await demoSession(request));
    await openScanner(page);
    await bar(page).getByRole('button', { name: 'Download' }).click();
    await expect(page.getByText('Tickets downloaded')).toBeVisible();

    // Online with a manifest: the ticket is admitted here and uploaded at once.
    await typeCode(page, code);
    await expect(sheet(page)).toContainText('Ticket valid');
    await expect(page.getByText('Uploaded 1 check-in')).toBeVisible();
    await expect(bar(page)).toContainText('Offline ready');
    await page.screenshot({ path: shot('uploaded-at-once-1280') });

    await sheet(page).getByRole('button', { name: 'Undo check-in' }).click();
    await expect(page.getByText('Check-in cancelled')).toBeVisible();
    await expect(sheet(page)).toHaveCount(0);

    // Undone on the service and here: the ticket is valid again, for both.
    expect((await doorTickets(request, await demoSession(request))).valid).toContain(code);
    await typeCode(page, code);
    await expect(sheet(page)).toContainText('Ticket valid');
    await sheet(page).getByRole('button', { name: 'Continue' }).click();
  });
});
