import { expect, test, type APIRequestContext } from '@playwright/test';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { signInToHost } from '../fixtures/hostSession';
import { e2eEnv, ONE_SHOT, sandboxUrl } from '../support/env';
import { launchHost, makeHostUser, type HostUser, type RunningHost } from '../support/host';
import { openerRecord } from '../support/recorder';

const api = () => `${sandboxUrl()}/api/organizer/v1`;
const shot = (name: string) => path.join(e2eEnv.artifacts, `participants-host-${name}.png`);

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

async function meetup(request: APIRequestContext) {
  const login = await request.post(`${api()}/auth/login`, { headers: ONE_SHOT, data: { email: 'demo@zentia.test', password: 'demo12345' } });
  const token = (await login.json()).data.access_token as string;
  const events = await (await request.get(`${api()}/events?search=Tech%20Meetup`, { headers: { ...ONE_SHOT, Authorization: `Bearer ${token}` } })).json();
  return events.data[0] as { uuid: string; name: string };
}

test('an export in the Host lands in the download folder under a free name and can be shown there', async ({ request }) => {
  const event = await meetup(request);
  const downloads = path.join(user.home, 'Downloads');
  const day = new Date().toISOString().slice(0, 10);
  const name = `participants-Tech_Meetup_Belgrade-yes-${day}.xlsx`;
  // A file of that name is already there: the export takes the next number and leaves it alone.
  fs.mkdirSync(downloads, { recursive: true });
  fs.writeFileSync(path.join(downloads, name), 'an older export');
  const record = openerRecord(user.home);
  host = await launchHost(user, [], record.env);
  await signInToHost(host.page);
  await host.page.goto(`zentia-app://app/events/${event.uuid}/participants`);
  await expect(host.page.getByRole('heading', { name: 'Participants' })).toBeVisible({ timeout: 20_000 });
  await host.page.getByRole('button', { name: /^Checked in \d+$/ }).click();
  await host.page.getByRole('button', { name: 'Export' }).click();

  const saved = path.join(downloads, name.replace(/\.xlsx$/, ' (1).xlsx'));
  await expect(host.page.getByText(`Saved as ${path.basename(saved)}`)).toBeVisible({ timeout: 30_000 });
  expect(fs.existsSync(saved)).toBe(true);
  expect(fs.readFileSync(path.join(downloads, name), 'utf8')).toBe('an older export');
  const sheet = execFileSync('unzip', ['-p', saved, 'xl/worksheets/sheet1.xml'], { encoding: 'utf8' });
  expect(sheet).toContain('>Checked in<');
  expect(fs.readdirSync(downloads).filter((f) => f.endsWith('.download'))).toEqual([]);
  await host.page.screenshot({ path: shot('saved') });

  await host.page.getByRole('button', { name: 'Show in folder' }).click();
  await expect.poll(() => record.urls()).toContain(`file://${downloads}`);
});
