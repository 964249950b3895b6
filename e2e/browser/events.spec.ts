import { expect, test, type APIRequestContext, type Page } from '@playwright/test';
import fs from 'node:fs';
import path from 'node:path';
import { e2eEnv, ONE_SHOT, sandboxUrl } from '../support/env';

const api = () => `${sandboxUrl()}/api/organizer/v1`;
const shot = (name: string) => path.join(e2eEnv.artifacts, `events-${name}.png`);
// Names unique to this run, so the journeys find their own events in a shared sandbox.
const RUN = Date.now().toString(36);
const SERIES = `Series ${RUN}`;
const SERIES_SIZE = 45;
const SERIES_DRAFTS = 9;

interface Session {
  access_token: string;
  expires_in: number;
  user: object;
  organizer: object;
}

async function signIn(request: APIRequestContext): Promise<Session> {
  const answer = await request.post(`${api()}/auth/login`, { headers: ONE_SHOT, data: { email: 'demo@zentia.test', password: 'demo12345' } });
  expect(answer.ok()).toBe(true);
  return (await answer.json()).data as Session;
}

async function openSignedIn(page: Page, session: Session, route: string) {
  await page.addInitScript((s) => {
    localStorage.setItem('zentia.secure.zentia.auth.access_token', s.access_token);
    localStorage.setItem('zentia.secure.zentia.auth.expires_at', String(Date.now() + s.expires_in * 1000));
    localStorage.setItem('zentia.app.zentia.auth.user', JSON.stringify(s.user));
    localStorage.setItem('zentia.app.zentia.auth.organizer', JSON.stringify(s.organizer));
  }, session);
  await page.goto(route);
}

/** The event list's paged requests, as "page=N" entries in the order they were sent. */
function watchListPages(page: Page): string[] {
  const pages: string[] = [];
  page.on('request', (req) => {
    const url = new URL(req.url());
    if (url.pathname.endsWith('/events') && url.searchParams.get('per_page') === '20') {
      pages.push(`${url.searchParams.get('status') ?? 'all'}:${url.searchParams.get('search') ?? ''}:${url.searchParams.get('page')}`);
    }
  });
  return pages;
}

let session: Session;

test.describe('events in Chromium', () => {
  test.skip(!fs.existsSync(e2eEnv.sandboxBin), 'no sandbox executable built');

  test.beforeAll(async ({ request }) => {
    session = await signIn(request);
    for (let i = 1; i <= SERIES_SIZE; i += 1) {
      const answer = await fetch(`${api()}/events`, {
        method: 'POST',
        headers: { 'Content-Type': 'application/json', Accept: 'application/json', Authorization: `Bearer ${session.access_token}` },
        body: JSON.stringify({ name: `${SERIES} ${String(i).padStart(2, '0')}`, currency_id: 1, ticket_price: 0, ticket_type: 'free', publish: i % 5 !== 0 }),
      });
      expect(answer.ok, `event ${i}: ${await answer.text()}`).toBe(true);
    }
  });

  test('search, filter and scroll to the third page', async ({ page }) => {
    const pages = watchListPages(page);
    await openSignedIn(page, session, '/events');
    await expect(page.getByRole('heading', { name: 'Events', level: 1 })).toBeVisible();
    const pills = page.getByRole('group', { name: 'Filter events' });
    await expect(pills.getByRole('button', { name: /^All \d+$/ })).toBeVisible();
    await expect(page.getByRole('list', { name: 'Events' }).getByRole('listitem').first()).toBeVisible();
    await page.screenshot({ path: shot('list-1280') });

    await page.getByRole('searchbox', { name: 'Search by name' }).fill(`  ${SERIES} `);
    const list = page.getByRole('list', { name: 'Events' });
    await expect.poll(() => pages).toContain(`all:${SERIES}:1`);
    await expect(list.getByRole('button', { name: /Jazz Evening at the Fortress/ })).toHaveCount(0);
    await expect(list.getByRole('button', { name: new RegExp(`${SERIES} 01`) })).toBeVisible();
    expect(pages.filter((p) => p.startsWith(`all:${SERIES.slice(0, -1)}`) && !p.startsWith(`all:${SERIES}:`))).toEqual([]);

    // Drafts: every fifth event of the series; the pill counts ignore the search.
    await pills.getByRole('button', { name: /^Drafts \d+$/ }).click();
    await expect(pills.getByRole('button', { name: /^Drafts/ })).toHaveAttribute('aria-pressed', 'true');
    await expect(list.getByRole('button', { name: new RegExp(`${SERIES} 05`) })).toBeVisible();
    await expect(list.getByRole('listitem')).toHaveCount(SERIES_DRAFTS);
    await expect(list.getByRole('button', { name: new RegExp(`${SERIES} 01`) })).toHaveCount(0);

    await pills.getByRole('button', { name: /^All/ }).click();
    await expect(list.getByRole('button', { name: new RegExp(`${SERIES} 01`) })).toBeVisible();
    // 45 rows are three pages; each scroll to the end asks for the next one.
    for (const wanted of [2, 3]) {
      await expect(async () => {
        await list.evaluate((el) => el.parentElement!.scrollTo(0, el.parentElement!.scrollHeight));
        expect(pages).toContain(`all:${SERIES}:${wanted}`);
      }).toPass({ timeout: 10_000 });
    }
    await expect(async () => {
      await list.evaluate((el) => el.parentElement!.scrollTo(0, el.parentElement!.scrollHeight));
      await expect(list.getByRole('button', { name: new RegExp(`${SERIES} 45`) })).toBeVisible({ timeout: 500 });
    }).toPass({ timeout: 10_000 });
    expect(pages.filter((p) => p.startsWith(`all:${SERIES}:`))).toEqual([`all:${SERIES}:1`, `all:${SERIES}:2`, `all:${SERIES}:3`]);
    await page.screenshot({ path: shot('list-page3-1280') });

    await page.setViewportSize({ width: 960, height: 720 });
    await expect(page.locator('aside')).toHaveCount(0);
    await page.screenshot({ path: shot('list-960') });
  });

  test('at 1,280 px a row opens beside the list; at 1,100 px it opens its own screen', async ({ page }) => {
    await openSignedIn(page, session, '/events');
    const list = page.getByRole('list', { name: 'Events' });
    const row = list.getByRole('button', { name: /Jazz Evening at the Fortress/ });
    await row.click();
    await expect(page).toHaveURL(/\/events$/);
    await expect(row).toHaveAttribute('aria-current', 'true');
    const pane = page.locator('[data-pane="detail"]');
    await expect(pane.getByRole('heading', { name: 'Jazz Evening at the Fortress' })).toBeVisible();
    await expect(pane.getByRole('button', { name: 'Back' })).toHaveCount(0);
    await expect(pane.getByText('Ticket categories')).toBeVisible();
    await expect(pane.getByRole('button', { name: /Scanner/ })).toBeVisible();
    await page.screenshot({ path: shot('split-1280') });

    await page.setViewportSize({ width: 1100, height: 800 });
    await expect(pane).toHaveCount(0);
    await list.getByRole('button', { name: /Jazz Evening at the Fortress/ }).click();
    await expect(page).toHaveURL(/\/events\/[0-9a-f-]{36}$/);
    await expect(page.getByRole('heading', { name: 'Jazz Evening at the Fortress' })).toBeVisible();
    await page.screenshot({ path: shot('detail-1100') });
    await page.setViewportSize({ width: 960, height: 720 });
    await page.screenshot({ path: shot('detail-960'), fullPage: true });
    await page.getByRole('button', { name: 'Back' }).click();
    await expect(page).toHaveURL(/\/events$/);
  });

  test('a time sheet follows the mouse wheel and holds the form behind it still', async ({ page }) => {
    await openSignedIn(page, session, '/events/create');
    await expect(page.getByRole('heading', { name: 'Create event' })).toBeVisible();
    const form = page.locator('main');
    await page.getByRole('button', { name: 'Start time' }).click();
    const times = page.getByRole('dialog', { name: 'Start time' });
    const hours = times.getByRole('listbox', { name: 'Hours' });
    await hours.getByRole('option', { name: '05' }).click();
    await expect(hours.getByRole('option', { selected: true })).toHaveText('05');

    // Three rows down by the wheel: the value follows the scroll, not only the picture.
    const box = (await hours.boundingBox())!;
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await page.mouse.wheel(0, 120);
    await expect(hours.getByRole('option', { selected: true })).toHaveText('08');

    // The form behind stays where it was, however long the wheel turns over the backdrop.
    const before = await form.evaluate((el) => el.scrollTop);
    await expect.poll(() => form.evaluate((el) => getComputedStyle(el).overflowY)).toBe('hidden');
    await page.mouse.move(10, 10);
    await page.mouse.wheel(0, 600);
    await page.waitForTimeout(300);
    expect(await form.evaluate((el) => el.scrollTop)).toBe(before);
    await page.screenshot({ path: shot('time-sheet-wheel-1280') });

    await times.getByRole('button', { name: 'Done' }).click();
    await expect(page.getByRole('button', { name: /^Start time: 08:/ })).toBeVisible();
    expect(await form.evaluate((el) => getComputedStyle(el).overflowY)).toBe('auto');
  });

  test('create an event with a date and a price, find it, and copy its link', async ({ page, context }) => {
    await context.grantPermissions(['clipboard-read', 'clipboard-write']);
    const name = `Gala ${RUN}`;
    await openSignedIn(page, session, '/events');
    await page.getByRole('button', { name: 'Create event' }).click();
    await expect(page).toHaveURL(/\/events\/create$/);
    await expect(page.getByRole('heading', { name: 'Create event' })).toBeVisible();
    // The currency is preset from the organizer's preferences or the first currency.
    await expect(page.getByText('Leave 0 to make the event free.')).toBeVisible();
    await page.screenshot({ path: shot('create-1280') });

    await page.getByRole('button', { name: 'Create event' }).last().click();
    await expect(page.getByText('Enter the event name')).toBeVisible();

    await page.getByLabel('Event name').fill(name);
    await page.getByRole('button', { name: 'Event date' }).click();
    const sheet = page.getByRole('dialog', { name: 'Event date' });
    const nextYear = String(new Date().getFullYear() + 1);
    await sheet.getByRole('listbox', { name: 'Year' }).getByRole('option', { name: nextYear }).click();
    await sheet.getByRole('listbox', { name: 'Month' }).getByRole('option', { name: 'March' }).click();
    await sheet.getByRole('listbox', { name: 'Day' }).getByRole('option', { name: '15', exact: true }).click();
    await sheet.getByRole('button', { name: 'Done' }).click();
    await expect(page.getByRole('button', { name: `Event date: March 15, ${nextYear}` })).toBeVisible();
    await page.getByRole('button', { name: 'Start time' }).click();
    const times = page.getByRole('dialog', { name: 'Start time' });
    await times.getByRole('listbox', { name: 'Hours' }).getByRole('option', { name: '19' }).click();
    await times.getByRole('listbox', { name: 'Minutes' }).getByRole('option', { name: '30' }).click();
    await times.getByRole('button', { name: 'Done' }).click();

    const price = page.getByLabel('Ticket price');
    await price.fill('');
    await price.pressSequentially('12a,5');
    await expect(price).toHaveValue('12,5');
    await expect(page.getByText('Leave 0 to make the event free.')).toHaveCount(0);
    await page.screenshot({ path: shot('create-filled-1280'), fullPage: true });

    await page.getByRole('button', { name: 'Create event' }).last().click();
    await expect(page).toHaveURL(/\/events\/created\/[0-9a-f-]{36}/);
    await expect(page.getByRole('heading', { name: 'Event published.' })).toBeVisible();
    await expect(page.getByText('Event page:')).toBeVisible();
    await page.screenshot({ path: shot('created-1280') });
    await page.setViewportSize({ width: 960, height: 720 });
    await page.screenshot({ path: shot('created-960'), fullPage: true });
    await page.setViewportSize({ width: 1280, height: 840 });

    await page.getByRole('button', { name: 'Copy link' }).click();
    await expect(page.getByText('Link copied')).toBeVisible();
    const copied = await page.evaluate(() => navigator.clipboard.readText());
    expect(copied).toMatch(/^https:\/\/.+\/e\/gala-/);

    await page.getByRole('button', { name: 'Back to events list' }).click();
    await expect(page).toHaveURL(/\/events$/);
    await page.getByRole('searchbox', { name: 'Search by name' }).fill(name);
    const list = page.getByRole('list', { name: 'Events' });
    const row = list.getByRole('button', { name: new RegExp(name) });
    await expect(row).toBeVisible();
    await expect(row).toContainText('15 Mar');
    await row.click();
    const pane = page.locator('[data-pane="detail"]');
    await expect(pane.getByRole('heading', { name })).toBeVisible();
    await expect(pane.getByText(`15 March, 19:30 · Venue not set`)).toBeVisible();
    await expect(pane.getByText(/Standard · €12\.50/)).toBeVisible();
    await expect(pane.getByRole('button', { name: 'Open event page' })).toBeVisible();
    await pane.getByRole('button', { name: 'Copy link' }).click();
    await expect(page.getByText('Link copied').first()).toBeVisible();
    expect(await page.evaluate(() => navigator.clipboard.readText())).toBe(copied);
    await page.screenshot({ path: shot('created-in-split-1280') });
  });
});
