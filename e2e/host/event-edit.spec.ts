import { expect, test } from '@playwright/test';
import fs from 'node:fs';
import path from 'node:path';
import { signInToHost } from '../fixtures/hostSession';
import { e2eEnv } from '../support/env';
import { createEvent, signIn } from '../support/eventEditing';
import { launchHost, makeHostUser, type HostUser, type RunningHost } from '../support/host';

const shot = (name: string) => path.join(e2eEnv.artifacts, `event-edit-host-${name}.png`);
const RUN = Date.now().toString(36);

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

test('editing an event from its detail in the desktop app', async ({ request }) => {
  const uuid = await createEvent(await signIn(request), `Host edit ${RUN}`);
  host = await launchHost(user);
  const { page } = host;
  await signInToHost(page);
  await page.goto(`zentia-app://app/events/${uuid}`);
  await expect(page.getByRole('heading', { name: `Host edit ${RUN}` })).toBeVisible();
  await page.getByRole('button', { name: 'Edit' }).click();
  await expect(page.getByRole('heading', { name: 'Edit event', level: 1 })).toBeVisible();
  const title = page.getByLabel('Title');
  await expect(title).toHaveValue(`Host edit ${RUN}`);
  await title.fill(`Host edited ${RUN}`);
  await page.getByRole('button', { name: 'Save' }).click();
  await expect(page.getByRole('heading', { name: `Host edited ${RUN}` })).toBeVisible();
  await page.screenshot({ path: shot('detail') });
});
