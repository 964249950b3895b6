import { expect, test, type Page } from '@playwright/test';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { e2eEnv } from '../support/env';
import { freePort } from '../support/host';
import { startSandbox, type RunningSandbox } from '../support/sandbox';
import { redirectSandbox } from '../support/sandboxProxy';

const DEMO = { email: 'demo@zentia.test', password: 'demo12345' };
const shot = (name: string) => path.join(e2eEnv.artifacts, `dashboard-${name}.png`);
const RUN = Date.now().toString(36).toUpperCase();

interface Session {
  access_token: string;
  expires_in: number;
  user: object;
  organizer: object;
}

async function signIn(base: string): Promise<Session> {
  const answer = await fetch(`${base}/api/organizer/v1/auth/login`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', Accept: 'application/json' },
    body: JSON.stringify(DEMO),
  });
  expect(answer.ok).toBe(true);
  return ((await answer.json()) as { data: Session }).data;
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

/**
 * A paid order of the demo organizer, placed now, written straight into the journey's own
 * sandbox database: the service has no way to take an order, and a test-only way into it
 * would have to stay closed in every normal run.
 */
function placeOrder(sandbox: RunningSandbox, number: string) {
  const now = Math.floor(Date.now() / 1000);
  const sql = `
    INSERT INTO orders (organizer_id, event_id, buyer_id, signature, number, status_id, payment_method, amount_total, currency_id, created_at, paid_at)
    SELECT e.organizer_id, e.id, NULL, 'e2e_${RUN.toLowerCase()}', '${number}', 2, 'card', 123.45, e.currency_id, ${now}, ${now}
      FROM events e JOIN users u ON u.organizer_id = e.organizer_id
     WHERE u.email = '${DEMO.email}' AND e.is_published = 1 ORDER BY e.id LIMIT 1;
    INSERT INTO order_items (order_id, name, price, quantity) SELECT id, 'Standard', 61.725, 2 FROM orders WHERE number = '${number}';
    INSERT INTO tickets (event_id, order_id, order_item_id, code, price, created_at)
      SELECT o.event_id, o.id, i.id, 'E2E${RUN}' || n.k, 61.725, ${now}
        FROM orders o JOIN order_items i ON i.order_id = o.id, (SELECT 1 AS k UNION SELECT 2) n WHERE o.number = '${number}';`;
  execFileSync('sqlite3', ['-bail', sandbox.dbPath, `PRAGMA busy_timeout = 5000; ${sql}`]);
}

test.describe('dashboard in Chromium', () => {
  test.skip(!fs.existsSync(e2eEnv.sandboxBin), 'no sandbox executable built');

  test('an order placed while the dashboard is open shows in recent orders after a reload', async ({ page }) => {
    const own = await startSandbox({ port: await freePort() });
    try {
      const session = await signIn(own.url);
      const list = await fetch(`${own.url}/api/organizer/v1/orders?per_page=3`, {
        headers: { Accept: 'application/json', Authorization: `Bearer ${session.access_token}` },
      });
      test.skip(list.status === 404, 'this sandbox has no orders list yet');

      await redirectSandbox(page, own.url);
      await openSignedIn(page, session, '/');
      const orders = page.getByTestId('dashboard-orders');
      await expect(page.getByTestId('dashboard-screen')).toBeVisible();
      await expect(orders.getByTestId('dashboard-order').first()).toBeVisible();
      const number = `E2E${RUN}`;
      await expect(orders).not.toContainText(`#${number}`);
      await expect(page.getByTestId('dashboard-events').getByTestId('dashboard-event').first()).toBeVisible();

      placeOrder(own, number);
      await page.reload();
      const first = orders.getByTestId('dashboard-order').first();
      await expect(first).toContainText(`#${number}`);
      await expect(first).toContainText('€123.45');
      await expect(first).toContainText('Paid');
      await page.screenshot({ path: shot('recent-order'), fullPage: true });
    } finally {
      // Requests still on their way through the redirect would fail once the sandbox stops.
      await page.unrouteAll({ behavior: 'ignoreErrors' });
      await own.stop();
    }
  });

  test('today\'s figures, quick actions and the way into analytics', async ({ page }) => {
    const own = await startSandbox({ port: await freePort() });
    try {
      const session = await signIn(own.url);
      await redirectSandbox(page, own.url);
      const salesToday = page.waitForRequest((r) => r.url().includes('/analytics/sales?'));
      await openSignedIn(page, session, '/');
      const url = new URL((await salesToday).url());
      expect(url.searchParams.get('start_date')).toBe(url.searchParams.get('end_date'));
      await expect(page.getByTestId('sales-today')).not.toContainText('—');
      await expect(page.getByTestId('tickets-sold').locator('[data-role="value"]')).toHaveText(/^\d[\d,]*$/);
      await page.screenshot({ path: shot('home'), fullPage: true });

      await page.getByRole('button', { name: 'Report' }).click();
      await expect(page).toHaveURL(/\/analytics$/);
      await expect(page.getByRole('heading', { name: 'Analytics' })).toBeVisible();
    } finally {
      // Requests still on their way through the redirect would fail once the sandbox stops.
      await page.unrouteAll({ behavior: 'ignoreErrors' });
      await own.stop();
    }
  });
});
