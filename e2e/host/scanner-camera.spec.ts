import { expect, test } from '@playwright/test';
import fs from 'node:fs';
import path from 'node:path';
import { makeQrVideo } from '../fixtures/qrVideo';
import { demoSession, doorTickets } from '../fixtures/scannerSession';
import { CAMERA_DOOR_CODES, signInToHost } from '../fixtures/hostSession';
import { e2eEnv } from '../support/env';
import { launchHost, makeHostUser, type HostUser, type RunningHost } from '../support/host';


const shot = (name: string) => path.join(e2eEnv.artifacts, `scanner-camera-host-${name}.png`);
const mediaDir = path.join(e2eEnv.artifacts, '..', 'scanner-media');

test.skip(!fs.existsSync(e2eEnv.sandboxBin), 'no sandbox executable built');
test.skip(!fs.existsSync(e2eEnv.hostBin), 'no Host executable built');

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

test('the scanner reads a ticket held up to the camera in the desktop app', async ({ request }) => {
  // Journeys sharing this sandbox check tickets in, the browser ones from the front of the list;
  // take a paid code from the back that is still unused. This one stays checked in.
  const door = await doorTickets(request, await demoSession(request));
  const code = [...CAMERA_DOOR_CODES].reverse().find((c) => door.valid.includes(c));
  if (!code) throw new Error(`every paid door ticket of the demo is checked in already: ${door.valid.join(', ')}`);

  // The web engine's only camera plays a video of the ticket's QR code.
  const video = makeQrVideo(code, mediaDir);
  host = await launchHost(user, [], {
    QTWEBENGINE_CHROMIUM_FLAGS: `--use-fake-device-for-media-stream --use-file-for-fake-video-capture=${video}`,
  });
  const { page } = host;
  await signInToHost(page);

  await page.goto(`zentia-app://app/scanner?eventUuid=${door.event.uuid}`);
  await expect(page.getByTestId('event-selector-card')).toContainText(door.event.name);
  await expect(page).toHaveURL(/\/scanner$/);
  // The Host grants the camera to its own page without asking anyone.
  await expect(page.getByTestId('camera-video')).toBeVisible({ timeout: 20_000 });

  const sheet = page.getByRole('dialog');
  await expect(sheet).toContainText('Ticket valid', { timeout: 20_000 });
  await expect(sheet).toContainText(code);
  await expect(sheet).toContainText(/Checked in at \d\d:\d\d/);
  await page.screenshot({ path: shot('result-valid') });

  // Closing the sheet lets the camera read the ticket still held up at once: after an undo it is
  // admitted again, after "Continue" it has been used.
  const shown = await sheet.elementHandle();
  await sheet.getByRole('button', { name: 'Undo check-in' }).click();
  await expect(page.getByText('Check-in cancelled')).toBeVisible();
  await shown!.waitForElementState('hidden');
  await expect(sheet).toContainText('Ticket valid', { timeout: 20_000 });
  const again = await sheet.elementHandle();
  await sheet.getByRole('button', { name: 'Continue' }).click();
  await again!.waitForElementState('hidden');
  await expect(sheet).toContainText('Already used', { timeout: 20_000 });
  await expect(sheet).toContainText(code);
  await page.screenshot({ path: shot('result-already-used') });
});
