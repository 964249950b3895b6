import { expect, test, type Page } from '@playwright/test';
import fs from 'node:fs';
import path from 'node:path';
import { e2eEnv } from '../support/env';
import { callApi, createEvent, openSignedIn, signIn, type Session } from '../support/eventEditing';

const shot = (name: string) => path.join(e2eEnv.artifacts, `venue-${name}.png`);
const RUN = Date.now().toString(36);
let session: Session;

/** Refusals of the page's policy and requests that leave the machine, as they happen. */
function watch(page: Page) {
  const refusals: string[] = [];
  const outside: string[] = [];
  page.on('console', (m) => {
    if (/Content Security Policy/i.test(m.text())) refusals.push(m.text());
  });
  page.on('request', (r) => {
    const url = new URL(r.url());
    if (url.protocol === 'data:' || url.protocol === 'blob:') return;
    if (url.hostname !== '127.0.0.1') outside.push(r.url());
  });
  return { refusals, outside };
}

/** The pin's box once the map has finished flying to it. */
async function settledBox(page: Page, name: string) {
  const pin = page.getByRole('button', { name });
  let last = '';
  await expect
    .poll(async () => {
      const now = JSON.stringify(await pin.boundingBox());
      const settled = now === last;
      last = now;
      return settled;
    }, { intervals: [250] })
    .toBe(true);
  return (await pin.boundingBox())!;
}

/** Toasts sit over the header's Save and stay while the pointer rests on them: let them go first. */
async function toastsGone(page: Page) {
  await page.mouse.move(5, 400);
  await expect(page.locator('[data-sonner-toast]')).toHaveCount(0, { timeout: 15_000 });
}

interface SavedVenue {
  place_id: string | null;
  name: string | null;
  formatted_address: string | null;
  lat: number | null;
  lng: number | null;
  map_provider: string | null;
  meeting_point_note: string | null;
}

test.describe('the venue screen in Chromium', () => {
  test.skip(!fs.existsSync(e2eEnv.sandboxBin), 'no sandbox executable built');
  test.beforeAll(async ({ request }) => {
    session = await signIn(request);
  });

  test('find a venue by name, move the pin, save, see the address on the detail', async ({ page }) => {
    const seen = watch(page);
    const uuid = await createEvent(session, `Venue ${RUN}`);
    await callApi(session, 'PUT', `/events/${uuid}`, { event_format: 'offline' });
    await openSignedIn(page, session, `/events/${uuid}/edit`);
    await page.getByRole('button', { name: /^Venue\s*Not set/ }).click();
    await expect(page.getByRole('heading', { name: 'Venue', level: 1 })).toBeVisible();
    await expect(page.getByText('No point selected')).toBeVisible();

    const search = page.getByRole('searchbox', { name: 'Enter address or venue name' });
    // Too short, nothing found, and a place the gazetteer knows by address only.
    await search.fill('h');
    await expect(page.getByText('Type at least 2 characters')).toBeVisible();
    await search.fill('zzqqxx');
    await expect(page.getByText('Nothing found')).toBeVisible();
    await search.fill('novi koncertni');
    await expect(page.getByText('1 place without a point on the map is not shown')).toBeVisible();

    await search.fill('hotel moskva');
    const results = page.getByRole('list', { name: 'Find on map' });
    await expect(results.getByRole('button').first()).toContainText('Hotel Moskva');
    await page.screenshot({ path: shot('search') });
    await results.getByRole('button').first().click();
    await expect(page.getByText('Venue selected').first()).toBeVisible();
    await expect(search).toHaveValue('');
    await expect(page.getByTestId('venue-card-title')).toHaveText('Hotel Moskva');
    await expect(page.getByLabel('Venue name', { exact: true })).toHaveValue('Hotel Moskva');
    await expect(page.getByLabel('Latitude', { exact: true })).toHaveValue('44.81297');
    await expect(page.getByLabel('Longitude', { exact: true })).toHaveValue('20.46118');

    // Drag the pin a little to the east, then nudge it north with the keyboard.
    await page.getByTestId('venue-map').scrollIntoViewIfNeeded();
    const pin = page.getByRole('button', { name: 'Venue marker' });
    await expect(pin).toBeVisible();
    const box = await settledBox(page, 'Venue marker');
    const x = box.x + box.width / 2;
    const y = box.y + box.height / 2;
    await page.mouse.move(x, y);
    await page.mouse.down();
    await page.mouse.move(x + 20, y, { steps: 5 });
    await page.mouse.move(x + 40, y, { steps: 5 });
    await page.mouse.up();
    await expect(page.getByLabel('Longitude', { exact: true })).not.toHaveValue('20.46118');
    const draggedLng = Number(await page.getByLabel('Longitude', { exact: true }).inputValue());
    expect(draggedLng).toBeGreaterThan(20.46118);
    await pin.focus();
    await page.keyboard.press('ArrowUp');
    await page.keyboard.press('ArrowUp');
    await expect(page.getByLabel('Latitude', { exact: true })).not.toHaveValue('44.81297');
    const movedLat = Number(await page.getByLabel('Latitude', { exact: true }).inputValue());
    expect(movedLat).toBeGreaterThan(44.81297);
    // Six decimals at most, whatever the pixel maths gave.
    expect((await page.getByLabel('Latitude', { exact: true }).inputValue()).split('.')[1]?.length ?? 0).toBeLessThanOrEqual(6);

    await page.getByLabel('Meeting point', { exact: true }).fill('At the main entrance on Terazije');
    await page.screenshot({ path: shot('pinned') });
    await toastsGone(page);
    await page.getByRole('button', { name: 'Save', exact: true }).click();
    await expect(page.getByText('Venue saved').first()).toBeVisible();
    await expect(page.getByRole('button', { name: /^Venue\s*Terazije, 20, 11000, Belgrade/ })).toBeVisible();

    const saved = (await callApi<{ venue: SavedVenue }>(session, 'GET', `/events/${uuid}`)).venue;
    expect(saved).toMatchObject({ name: 'Hotel Moskva', place_id: null, map_provider: 'osm', meeting_point_note: 'At the main entrance on Terazije' });
    expect(saved.lat).toBeCloseTo(movedLat, 6);
    expect(saved.lng).toBeCloseTo(draggedLng, 6);

    await page.goto(`/events/${uuid}`);
    const summary = page.getByRole('region', { name: 'Venue' });
    await expect(summary).toContainText('Hotel Moskva');
    await expect(summary).toContainText('Terazije, 20, 11000, Belgrade, City of Belgrade, Serbia');
    await expect(summary).toContainText('Meeting point: At the main entrance on Terazije');
    await page.screenshot({ path: shot('detail') });

    expect(seen.refusals).toEqual([]);
    expect(seen.outside).toEqual([]);
  });

  test('typed coordinates: a decimal comma, a refusal, and clearing the venue', async ({ page }) => {
    const seen = watch(page);
    const uuid = await createEvent(session, `Venue typed ${RUN}`);
    await callApi(session, 'PUT', `/events/${uuid}`, { event_format: 'offline' });
    await openSignedIn(page, session, `/events/${uuid}/venue`);
    await expect(page.getByRole('heading', { name: 'Venue', level: 1 })).toBeVisible();

    // Saving with only a note is refused on the screen.
    await page.getByLabel('Meeting point', { exact: true }).fill('Gate 2');
    await page.getByRole('button', { name: 'Save', exact: true }).click();
    await expect(page.getByText('Fill in at least a name or address').first()).toBeVisible();

    await page.getByLabel('Venue name', { exact: true }).fill('Dom omladine');
    await page.getByLabel('Latitude', { exact: true }).fill('95');
    await expect(page.getByText('Latitude must be between -90 and 90')).toBeVisible();
    await page.getByLabel('Latitude', { exact: true }).fill('44,8146');
    await page.getByLabel('Longitude', { exact: true }).fill('20,4643');
    await expect(page.getByText('Latitude must be between -90 and 90')).toHaveCount(0);
    await expect(page.getByRole('button', { name: 'Venue marker' })).toBeVisible();
    await toastsGone(page);
    await page.getByRole('button', { name: 'Save', exact: true }).click();
    await expect(page.getByText('Venue saved').first()).toBeVisible();
    const saved = (await callApi<{ venue: SavedVenue }>(session, 'GET', `/events/${uuid}`)).venue;
    expect([saved.lat, saved.lng, saved.map_provider]).toEqual([44.8146, 20.4643, 'google']);

    await page.goto(`/events/${uuid}/venue`);
    await page.getByRole('button', { name: 'Clear venue' }).click();
    await page.getByRole('alertdialog', { name: 'Clear venue?' }).getByRole('button', { name: 'Clear' }).click();
    await expect(page.getByText('Venue cleared').first()).toBeVisible();
    expect((await callApi<{ venue: SavedVenue | null }>(session, 'GET', `/events/${uuid}`)).venue).toBeNull();
    expect(seen.refusals).toEqual([]);
    expect(seen.outside).toEqual([]);
  });
});
