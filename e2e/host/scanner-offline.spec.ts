import { expect, test } from '@playwright/test';
import fs from 'node:fs';
import path from 'node:path';
import { demoSession, doorTickets } from '../fixtures/scannerSession';
import { CAMERA_DOOR_CODES, signInToHost } from '../fixtures/hostSession';
import { e2eEnv } from '../support/env';
import { launchHost, makeHostUser, type HostUser, type RunningHost } from '../support/host';

// Every request of the web engine goes to a proxy that is not there, the service's loopback
// address included: the service is unreachable, exactly as when it has stopped.
const SERVICE_UNREACHABLE = '--proxy-server=http://127.0.0.1:9 --proxy-bypass-list=<-loopback>';

const shot = (name: string) => path.join(e2eEnv.artifacts, `scanner-offline-host-${name}.png`);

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

test('the door keeps working after a restart without the service', async ({ request }) => {
  const door = await doorTickets(request, await demoSession(request));
  // From the back of the list: the browser journeys take theirs from the front.
  const code = door.valid.filter((c) => !CAMERA_DOOR_CODES.includes(c)).at(-1);
  if (!code) throw new Error('no unused door ticket left');

  host = await launchHost(user);
  await signInToHost(host.page);
  await host.page.goto(`zentia-app://app/scanner?eventUuid=${door.event.uuid}`);
  const bar = host.page.getByTestId('offline-status-bar');
  await expect(bar).toContainText('Offline not ready');
  // The tickets are parsed and stored by a worker started from the app's own page.
  await bar.getByRole('button', { name: 'Download' }).click();
  await expect(host.page.getByText('Tickets downloaded')).toBeVisible({ timeout: 20_000 });
  await expect(bar).toContainText('Offline ready');
  await host.page.screenshot({ path: shot('downloaded') });
  expect(await host.quit()).toBe(0);

  host = await launchHost(user, [], { QTWEBENGINE_CHROMIUM_FLAGS: SERVICE_UNREACHABLE });
  const { page } = host;
  await page.goto('zentia-app://app/scanner');
  // The only stored event is offered, with its name and date, and taken.
  const card = page.getByTestId('event-selector-card');
  await expect(card).toContainText(door.event.name, { timeout: 20_000 });
  await expect(card).toContainText('auto');
  await expect(page.getByTestId('offline-status-bar')).toContainText('Offline ready');

  await page.getByRole('tab', { name: 'Manual' }).click();
  await page.getByRole('textbox', { name: 'Enter ticket code' }).fill(code);
  await page.keyboard.press('Enter');
  const sheet = page.getByRole('dialog');
  await expect(sheet).toContainText('Ticket valid');
  await expect(sheet).toContainText(code);
  await page.screenshot({ path: shot('restarted-without-service') });
  await sheet.getByRole('button', { name: 'Continue' }).click();
  await expect(page.getByTestId('offline-status-bar')).toContainText('1 scan pending');
  // The service never heard of it.
  expect((await doorTickets(request, await demoSession(request))).valid).toContain(code);

  // A crash right after the admission loses nothing: the record was on disk before the result showed.
  await host.kill();
  host = await launchHost(user, [], { QTWEBENGINE_CHROMIUM_FLAGS: SERVICE_UNREACHABLE });
  await host.page.goto('zentia-app://app/scanner');
  await expect(host.page.getByTestId('offline-status-bar')).toContainText('1 scan pending', { timeout: 20_000 });
  await host.page.getByRole('tab', { name: 'Manual' }).click();
  await host.page.getByRole('textbox', { name: 'Enter ticket code' }).fill(code.toLowerCase());
  await host.page.keyboard.press('Enter');
  await expect(host.page.getByRole('dialog')).toContainText('Already used');
  await host.page.screenshot({ path: shot('after-crash') });
});
