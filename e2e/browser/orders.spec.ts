import { expect, test, type APIRequestContext, type Page } from '@playwright/test';
import fs from 'node:fs';
import path from 'node:path';
import { e2eEnv, ONE_SHOT, sandboxUrl } from '../support/env';
import { readQrFromPdf } from '../support/qrFromPdf';

const api = () => `${sandboxUrl()}/api/organizer/v1`;
const shot = (name: string) => path.join(e2eEnv.artifacts, `orders-${name}.png`);
// The festival's paid door ticket: other journeys scan it, so this one never touches its order.
const DOOR_CODES = new Set(['ZTA1T9K0747FFKE']);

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

async function get<T>(request: APIRequestContext, session: Session, pathAndQuery: string): Promise<T> {
  const answer = await request.get(`${api()}${pathAndQuery}`, { headers: { ...ONE_SHOT, Authorization: `Bearer ${session.access_token}` } });
  expect(answer.ok(), `${pathAndQuery}: ${answer.status()}`).toBe(true);
  return (await answer.json()) as T;
}

interface Row {
  signature: string;
  number: string;
  tickets_count: number;
}
interface Detail {
  buyer: { name: string; email: string; phone: string };
  participant_key: string;
  tickets: { order_item_id: number; codes: string[] }[];
}

/** The orders list's requests, as their status parameter ("-" for none). */
function watchStatusParams(page: Page): string[] {
  const seen: string[] = [];
  page.on('request', (req) => {
    const url = new URL(req.url());
    if (url.pathname.endsWith('/orders') && url.searchParams.get('per_page') === '20') seen.push(url.searchParams.get('status') ?? '-');
  });
  return seen;
}

let session: Session;
let festival: { uuid: string; name: string };
let order: Row & Detail;

test.describe('orders and buyers in Chromium', () => {
  test.skip(!fs.existsSync(e2eEnv.sandboxBin), 'no sandbox executable built');

  test.beforeAll(async ({ request }) => {
    session = await signIn(request);
    const events = await get<{ data: { uuid: string; name: string }[] }>(request, session, '/events?per_page=50&search=Summer%20Sound');
    festival = events.data[0]!;
    // A paid one-ticket order of the festival, away from the door tickets.
    const paid = await get<{ data: Row[] }>(request, session, `/orders?per_page=100&status=2&event_uuid=${festival.uuid}`);
    for (const row of paid.data.filter((r) => r.tickets_count === 1)) {
      const detail = (await get<{ data: Detail }>(request, session, `/orders/${row.signature}`)).data;
      if (detail.buyer.phone && !detail.tickets.some((g) => g.codes.some((c) => DOOR_CODES.has(c)))) {
        order = { ...row, ...detail };
        break;
      }
    }
    expect(order, 'a paid one-ticket order in the demo').toBeTruthy();
  });

  test('filter by event and status, open an order, download its ticket and change its status', async ({ page }) => {
    const statusParams = watchStatusParams(page);
    await openSignedIn(page, session, `/orders?eventUuid=${festival.uuid}&eventName=${encodeURIComponent(festival.name)}`);
    await expect(page.getByRole('heading', { name: 'Orders', level: 1 })).toBeVisible();
    const chips = page.getByTestId('orders-filter-chips');
    await expect(chips.getByText(festival.name)).toBeVisible();
    // The event came from the previous screen: locked, not counted on the filters button.
    await expect(chips.getByRole('button')).toHaveCount(0);
    await expect(page.getByTestId('filters-badge')).toHaveCount(0);
    await expect(page.getByTestId('orders-summary')).toContainText('orders in the period');

    const pills = page.getByRole('group', { name: 'Order status' });
    await pills.getByRole('button', { name: 'Pending' }).click();
    // Both unpaid statuses in one request: orders awaiting a transfer are pending too.
    await expect.poll(() => statusParams).toContain('1,5');
    await pills.getByRole('button', { name: 'Cancelled' }).click();
    await expect.poll(() => statusParams).toContain('3,4');
    await pills.getByRole('button', { name: 'Paid' }).click();
    await expect.poll(() => statusParams).toContain('2');
    await page.screenshot({ path: shot('list') });

    await page.getByRole('searchbox').fill(`#${order.number}`);
    const row = page.locator(`[data-order="${order.signature}"]`);
    await expect(row).toBeVisible();
    await row.click();
    // 1280 pixels wide: the order opens beside the list.
    const detail = page.locator('[data-pane="detail"]');
    await expect(detail.getByRole('heading', { name: `#${order.number}` })).toBeVisible();
    await expect(page).toHaveURL(/\/orders\?/);
    const code = order.tickets[0]!.codes[0]!;
    await expect(detail.getByText(code)).toBeVisible();
    await page.screenshot({ path: shot('detail') });

    // The ticket PDF: saved as a download, and its QR code reads back as the ticket code.
    const [download] = await Promise.all([page.waitForEvent('download'), detail.getByRole('button', { name: `Download ticket ${code}` }).click()]);
    expect(download.suggestedFilename()).toBe(`${code}.pdf`);
    const pdf = path.join(e2eEnv.artifacts, `orders-ticket-${code}.pdf`);
    await download.saveAs(pdf);
    expect(fs.readFileSync(pdf).subarray(0, 5).toString()).toBe('%PDF-');
    expect(readQrFromPdf(pdf)).toBe(code);

    await detail.getByRole('button', { name: 'Send email' }).click();
    await expect(page.getByText('Ticket sent')).toBeVisible();

    // A refund asks first, then voids the tickets; the service refuses to make it paid again.
    await detail.getByTestId('order-status').click();
    const picker = page.getByRole('dialog', { name: 'Order status' });
    await picker.getByRole('option', { name: 'Refunded' }).click();
    const confirm = page.getByRole('alertdialog');
    await expect(confirm).toContainText('Refund this order?');
    await page.screenshot({ path: shot('refund-confirm') });
    await confirm.getByRole('button', { name: 'Refund' }).click();
    await expect(page.getByText('Status updated')).toBeVisible();
    await expect(picker).toBeHidden();
    await expect(detail.getByTestId('order-status')).toContainText('Refunded');
    // The list showed paid orders: the refunded one leaves it.
    await expect(row).toHaveCount(0);

    await detail.getByTestId('order-status').click();
    await picker.getByRole('option', { name: 'Paid' }).click();
    await expect(page.getByText("Couldn't change status")).toBeVisible();
    await expect(page.getByText('An order that is refunded cannot become paid.')).toBeVisible();
    await expect(picker).toBeVisible();
    await picker.getByRole('button', { name: 'Cancel' }).click();
    await expect(detail.getByTestId('order-status')).toContainText('Refunded');
  });

  test('a buyer opened from an order, with contact links, and the buyers list', async ({ page }) => {
    await openSignedIn(page, session, `/orders/${order.signature}`);
    await expect(page.getByRole('heading', { name: `#${order.number}` })).toBeVisible();
    await page.getByRole('button', { name: `Open buyer ${order.buyer.name}` }).click();
    await expect(page).toHaveURL(new RegExp(`/buyers/${encodeURIComponent(order.participant_key).replace(/[.*+?^${}()|[\]\\]/g, '\\$&')}$`));
    const card = page.getByTestId('buyer-card');
    await expect(card.getByRole('heading', { name: order.buyer.name })).toBeVisible();
    const digits = order.buyer.phone.replace(/\D/g, '');
    await expect(card.locator('[data-contact="email"]')).toHaveAttribute('href', `mailto:${order.buyer.email}`);
    await expect(card.locator('[data-contact="call"]')).toHaveAttribute('href', `tel:+${digits}`);
    await expect(card.locator('[data-contact="sms"]')).toHaveAttribute('href', `sms:+${digits}`);
    await expect(card.locator('[data-contact="whatsapp"]')).toHaveAttribute('href', `https://wa.me/${digits}`);
    await expect(card.getByRole('button', { name: new RegExp(`^#${order.number} `) })).toBeVisible();
    await page.screenshot({ path: shot('buyer') });

    await page.goto('/buyers');
    await expect(page.getByRole('heading', { name: 'Buyers', level: 1 })).toBeVisible();
    await expect(page.getByText(/^Total buyers: \d+/)).toBeVisible();
    await page.getByRole('searchbox').fill(order.buyer.email);
    const list = page.getByRole('list', { name: 'Buyers' });
    await expect(list.getByRole('listitem')).toHaveCount(1);
    await list.getByRole('button').first().click();
    await expect(page.locator('[data-pane="detail"]').getByRole('heading', { name: order.buyer.name })).toBeVisible();
    await page.screenshot({ path: shot('buyers-list') });
  });

  test('narrow windows open an order on its own page; an unknown order says so', async ({ page }) => {
    await page.setViewportSize({ width: 1179, height: 840 });
    await openSignedIn(page, session, '/orders');
    await page.getByRole('searchbox').fill(order.number);
    await page.locator(`[data-order="${order.signature}"]`).click();
    await expect(page).toHaveURL(new RegExp(`/orders/${order.signature}$`));
    await expect(page.getByRole('heading', { name: `#${order.number}` })).toBeVisible();

    await page.goto('/orders/ord_does_not_exist');
    await expect(page.getByText("Couldn't load the order. Check your connection and try again.")).toBeVisible();
    await page.getByRole('button', { name: 'Back' }).click();
    await expect(page).toHaveURL(/\/orders$/);
  });
});
