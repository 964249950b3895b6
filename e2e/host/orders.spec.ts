import { expect, test, type APIRequestContext } from '@playwright/test';
import fs from 'node:fs';
import path from 'node:path';
import { signInToHost } from '../fixtures/hostSession';
import { e2eEnv, ONE_SHOT, sandboxUrl } from '../support/env';
import { launchHost, makeHostUser, type HostUser, type RunningHost } from '../support/host';
import { readQrFromPdf } from '../support/qrFromPdf';

const api = () => `${sandboxUrl()}/api/organizer/v1`;
const shot = (name: string) => path.join(e2eEnv.artifacts, `orders-host-${name}.png`);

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

/** A paid order of the Online Photography Masterclass, whose tickets no other journey scans. */
async function paidOrder(request: APIRequestContext) {
  const login = await request.post(`${api()}/auth/login`, { headers: ONE_SHOT, data: { email: 'demo@zentia.test', password: 'demo12345' } });
  const token = (await login.json()).data.access_token as string;
  const headers = { ...ONE_SHOT, Authorization: `Bearer ${token}` };
  const events = await (await request.get(`${api()}/events?search=Photography`, { headers })).json();
  const uuid = events.data[0].uuid as string;
  const orders = await (await request.get(`${api()}/orders?status=2&per_page=1&event_uuid=${uuid}`, { headers })).json();
  const row = orders.data[0] as { signature: string; number: string };
  const detail = await (await request.get(`${api()}/orders/${row.signature}`, { headers })).json();
  return { ...row, code: detail.data.tickets[0].codes[0] as string };
}

test('a ticket PDF downloaded in the Host lands in the download folder and scans', async ({ request }) => {
  const order = await paidOrder(request);
  const downloads = path.join(user.home, 'Downloads');
  host = await launchHost(user);
  await signInToHost(host.page);
  await host.page.goto(`zentia-app://app/orders/${order.signature}`);
  await expect(host.page.getByRole('heading', { name: `#${order.number}` })).toBeVisible({ timeout: 20_000 });
  await host.page.getByRole('button', { name: `Download ticket ${order.code}` }).click();

  const file = path.join(downloads, `${order.code}.pdf`);
  await expect.poll(() => fs.existsSync(file) && fs.statSync(file).size > 0, { timeout: 20_000 }).toBe(true);
  expect(fs.readFileSync(file).subarray(0, 5).toString()).toBe('%PDF-');
  expect(readQrFromPdf(file)).toBe(order.code);
  await host.page.screenshot({ path: shot('detail') });
});
