import { expect, test, type Page } from '@playwright/test';
import fs from 'node:fs';
import path from 'node:path';
import { e2eEnv, sandboxUrl } from '../support/env';

const shot = (name: string) => path.join(e2eEnv.artifacts, `analytics-${name}.png`);

interface Session {
  access_token: string;
  expires_in: number;
  user: object;
  organizer: object;
}

async function signIn(): Promise<Session> {
  const answer = await fetch(`${sandboxUrl()}/api/organizer/v1/auth/login`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', Accept: 'application/json' },
    body: JSON.stringify({ email: 'demo@zentia.test', password: 'demo12345' }),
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

/** Calendar days from the first to the last date of a sales request, both included. */
function daysOf(url: string): number {
  const q = new URL(url).searchParams;
  return Math.round((Date.parse(q.get('end_date')!) - Date.parse(q.get('start_date')!)) / 86_400_000) + 1;
}

function watchSales(page: Page): string[] {
  const seen: string[] = [];
  page.on('request', (r) => {
    if (new URL(r.url()).pathname.endsWith('/analytics/sales')) seen.push(r.url());
  });
  return seen;
}

test.describe('analytics in Chromium', () => {
  test.skip(!fs.existsSync(e2eEnv.sandboxBin), 'no sandbox executable built');

  test('switching the period asks for the new range and redraws the chart', async ({ page }) => {
    const session = await signIn();
    const sales = watchSales(page);
    await openSignedIn(page, session, '/analytics');

    const chart = page.getByTestId('sales-chart');
    await expect(chart).toHaveAttribute('data-days', '7');
    await expect(chart.locator('canvas')).toBeVisible();
    // The current week and the week before it.
    await expect.poll(() => sales.map(daysOf)).toEqual(expect.arrayContaining([7, 7]));
    const weekly = sales.length;
    await expect(page.getByTestId('kpi-revenue')).not.toBeEmpty();

    // The keyboard reads the chart day by day.
    await chart.focus();
    await page.keyboard.press('End');
    await expect(page.getByTestId('chart-value')).toHaveText(/€/);
    await page.screenshot({ path: shot('sales-7d'), fullPage: true });

    await page.getByTestId('period-selector').click();
    await page.getByRole('dialog').getByText('30 days', { exact: true }).click();
    await expect(chart).toHaveAttribute('data-days', '30');
    await expect(page).toHaveURL(/period=30d/);
    await expect.poll(() => sales.slice(weekly).map(daysOf)).toEqual([30, 30]);
    const [current, previous] = sales.slice(weekly).map((u) => new URL(u).searchParams);
    expect(new Date(Date.parse(current!.get('start_date')!) - 86_400_000).toISOString().slice(0, 10)).toBe(previous!.get('end_date'));
    await expect(page.getByTestId('top-event-row').first()).toBeVisible();
    await page.screenshot({ path: shot('sales-30d'), fullPage: true });
  });

  test('traffic sources and the purchase funnel', async ({ page }) => {
    const session = await signIn();
    await openSignedIn(page, session, '/analytics');
    await expect(page.getByTestId('sales-chart')).toBeVisible();

    const utm = page.waitForRequest((r) => r.url().includes('/analytics/utm?'));
    await page.getByRole('button', { name: 'UTM', exact: true }).click();
    expect(new URL((await utm).url()).searchParams.get('group_by')).toBe('source');
    await expect(page.getByText('Traffic sources')).toBeVisible();
    await expect(page.getByTestId('utm-row').first()).toBeVisible();

    const byCampaign = page.waitForRequest((r) => r.url().includes('group_by=campaign'));
    await page.getByTestId('utm-grouping').click();
    await page.getByRole('dialog').getByText('By campaign', { exact: true }).click();
    await byCampaign;
    await expect(page.getByTestId('utm-grouping')).toHaveText(/By campaign/);
    await page.screenshot({ path: shot('utm'), fullPage: true });

    await page.getByRole('button', { name: 'Conversion', exact: true }).click();
    await expect(page.getByTestId('funnel-step')).toHaveCount(6);
    await expect(page.getByTestId('funnel-step').first()).toContainText('Opened the page');
    await page.screenshot({ path: shot('conversion'), fullPage: true });
  });
});
