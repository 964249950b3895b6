import { expect, test, type Page } from '@playwright/test';
import fs from 'node:fs';
import path from 'node:path';
import { signInToHost } from '../fixtures/hostSession';
import { pngBytes } from '../fixtures/mediaFiles';
import { e2eEnv } from '../support/env';
import { callApi, createEvent, signIn, type Session } from '../support/eventEditing';
import { launchHost, makeHostUser, type HostUser, type RunningHost } from '../support/host';

const shot = (name: string) => path.join(e2eEnv.artifacts, `event-content-host-${name}.png`);
const RUN = Date.now().toString(36);
const APP = 'zentia-app://app';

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

/**
 * Every request the window makes and every policy refusal it logs, from the first paint on:
 * the content screens must work on a machine without internet, and the page's policy must let
 * through what they load from the service.
 */
function watch(page: Page) {
  const requests: string[] = [];
  const refusals: string[] = [];
  page.on('request', (r) => requests.push(r.url()));
  page.on('console', (m) => {
    if (/Content Security Policy|Refused to/i.test(m.text())) refusals.push(m.text());
  });
  const leavesMachine = (raw: string) => {
    const url = new URL(raw);
    if (url.protocol === 'data:' || url.protocol === 'blob:') return false;
    if (url.protocol === 'zentia-app:') return url.host !== 'app';
    return url.hostname !== '127.0.0.1';
  };
  return { requests, refusals, outside: () => requests.filter(leavesMachine) };
}

/** Toasts sit over the header's Save and stay while the pointer rests on them: let them go first. */
async function toastsGone(page: Page) {
  await page.mouse.move(5, 400);
  await expect(page.locator('[data-sonner-toast]')).toHaveCount(0, { timeout: 15_000 });
}

/** A JPEG drawn by the web view itself: the one encoder at hand without adding tools. */
async function jpegBytes(page: Page, width: number, height: number): Promise<Buffer> {
  const base64 = await page.evaluate(
    ([w, h]) => {
      const canvas = document.createElement('canvas');
      canvas.width = w;
      canvas.height = h;
      const c = canvas.getContext('2d')!;
      c.fillStyle = '#185FA5';
      c.fillRect(0, 0, w, h);
      c.fillStyle = '#F2C14E';
      c.fillRect(w / 3, 0, w / 3, h);
      return canvas.toDataURL('image/jpeg', 0.9).split(',')[1]!;
    },
    [width, height],
  );
  return Buffer.from(base64, 'base64');
}

// Files go straight into the screens' hidden inputs over DevTools: pressing the buttons that
// open them would bring up the desktop's file dialog, which nothing here can answer.
test('venue, description and covers of an event in the desktop app, with nothing fetched from outside', async ({ request }) => {
  const session: Session = await signIn(request);
  const uuid = await createEvent(session, `Host content ${RUN}`);
  await callApi(session, 'PUT', `/events/${uuid}`, { event_format: 'offline' });
  host = await launchHost(user);
  const { page } = host;
  const seen = watch(page);
  await signInToHost(page);

  // The venue: found by name, picked, saved.
  await page.goto(`${APP}/events/${uuid}/edit`);
  await page.getByRole('button', { name: /^Venue\s*Not set/ }).click();
  await expect(page.getByRole('heading', { name: 'Venue', level: 1 })).toBeVisible();
  await page.getByRole('searchbox', { name: 'Enter address or venue name' }).fill('hotel moskva');
  const results = page.getByRole('list', { name: 'Find on map' });
  await expect(results.getByRole('button').first()).toContainText('Hotel Moskva');
  await results.getByRole('button').first().click();
  await expect(page.getByTestId('venue-card-title')).toHaveText('Hotel Moskva');
  await expect(page.getByLabel('Latitude', { exact: true })).toHaveValue('44.81297');
  await page.getByTestId('venue-map').scrollIntoViewIfNeeded();
  await expect(page.getByRole('button', { name: 'Venue marker' })).toBeVisible();
  await page.screenshot({ path: shot('venue') });
  await toastsGone(page);
  await page.getByRole('button', { name: 'Save', exact: true }).click();
  await expect(page.getByText('Venue saved').first()).toBeVisible();
  await expect(page.getByRole('button', { name: /^Venue\s*Terazije, 20, 11000, Belgrade/ })).toBeVisible();

  // The description: a paragraph, a heading and an uploaded picture.
  await toastsGone(page);
  await page.getByRole('button', { name: /^Event description/ }).click();
  await expect(page.getByRole('heading', { name: 'Description', level: 1 })).toBeVisible();
  await page.getByRole('textbox', { name: 'Text' }).fill('Doors open at 7 in the main hall.');
  await page.getByRole('button', { name: 'Add block' }).click();
  await page.getByRole('dialog', { name: 'Add block' }).getByRole('button', { name: /^Heading/ }).click();
  await page.getByRole('textbox', { name: 'Heading H2' }).fill('Lineup');
  await page.getByTestId('block-image-input').setInputFiles({ name: 'stage.png', mimeType: 'image/png', buffer: pngBytes(320, 180, [24, 95, 165]) });
  const imageBlock = page.getByRole('region', { name: 'Image' });
  await expect(imageBlock.locator('img')).toHaveJSProperty('complete', true);
  await imageBlock.getByRole('textbox', { name: 'Caption (optional)' }).fill('The main stage');
  await toastsGone(page);
  await page.getByRole('button', { name: 'Save', exact: true }).click();
  await expect(page.getByText('Description saved').first()).toBeVisible();

  // Both read back on the event's detail, the picture served by the service.
  await page.goto(`${APP}/events/${uuid}`);
  const venue = page.getByRole('region', { name: 'Venue' });
  await expect(venue).toContainText('Hotel Moskva');
  await expect(venue).toContainText('Terazije, 20, 11000, Belgrade, City of Belgrade, Serbia');
  const description = page.getByTestId('description-view');
  await expect(description.getByRole('heading', { name: 'Lineup' })).toBeVisible();
  await expect(description.getByText('Doors open at 7 in the main hall.')).toBeVisible();
  const picture = description.getByRole('img', { name: 'The main stage' });
  await expect(picture).toBeVisible();
  await expect.poll(() => picture.evaluate((img: HTMLImageElement) => img.naturalWidth)).toBe(320);
  await page.screenshot({ path: shot('detail') });
  // The detail scrolls inside its own pane, so a full-page shot would not reach the description.
  await description.scrollIntoViewIfNeeded();
  await page.screenshot({ path: shot('detail-description') });

  // A cover photo, kept as it is.
  await page.goto(`${APP}/events/${uuid}/cover`);
  await expect(page.getByText('No covers yet')).toBeVisible();
  await page.getByTestId('cover-input').setInputFiles({ name: 'hall.jpg', mimeType: 'image/jpeg', buffer: await jpegBytes(page, 720, 1280) });
  const cropper = page.getByRole('dialog', { name: 'Crop to 9:16' });
  await expect(cropper).toBeVisible();
  await cropper.getByRole('button', { name: 'Upload as is' }).click();
  await expect(page.getByText('File uploaded').first()).toBeVisible();
  const rows = page.getByTestId('cover-row');
  await expect(rows).toHaveCount(1);
  await expect(rows.first()).toHaveAttribute('data-kind', 'image');
  const thumbnail = rows.first().locator('img');
  await expect.poll(() => thumbnail.evaluate((img: HTMLImageElement) => img.naturalWidth)).toBe(720);
  await page.screenshot({ path: shot('covers') });

  const covers = await callApi<{ url: string }[]>(session, 'GET', `/events/${uuid}/card-videos`);
  expect(covers).toHaveLength(1);
  // The watch saw the journey's own traffic, so its silence about other hosts means something.
  expect(seen.requests.some((u) => u.includes('/places'))).toBe(true);
  expect(seen.requests).toContain(covers[0]!.url);
  expect(seen.outside()).toEqual([]);
  expect(seen.refusals).toEqual([]);
});
