import { expect, test } from '@playwright/test';
import fs from 'node:fs';
import path from 'node:path';
import { demoSession, doorTickets } from '../fixtures/scannerSession';
import { signInToHost } from '../fixtures/hostSession';
import { e2eEnv, ONE_SHOT, sandboxUrl } from '../support/env';
import { launchHost, makeHostUser, type HostUser, type RunningHost } from '../support/host';

const shot = (name: string) => path.join(e2eEnv.artifacts, `scanner-sealed-host-${name}.png`);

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

/** The profile's IndexedDB files, read as they lie on disk. */
function indexedDbFiles(): Buffer[] {
  const found: Buffer[] = [];
  const walk = (dir: string, inside: boolean) => {
    for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
      const file = path.join(dir, entry.name);
      if (entry.isDirectory()) walk(file, inside || entry.name === 'IndexedDB');
      else if (inside && entry.isFile()) found.push(fs.readFileSync(file));
    }
  };
  walk(user.home, false);
  return found;
}

/** Whether any file holds the text as the engine may write it: one byte a character, UTF-8 or UTF-16. */
function held(files: Buffer[], text: string): boolean {
  const forms = [Buffer.from(text, 'latin1'), Buffer.from(text, 'utf8'), Buffer.from(text, 'utf16le')];
  return files.some((bytes) => forms.some((form) => bytes.includes(form)));
}

test('the downloaded manifest lies on disk without a name, e-mail or code of any attendee', async ({ request }) => {
  const session = await demoSession(request);
  const door = await doorTickets(request, session);
  const answer = await request.get(`${sandboxUrl()}/api/organizer/v1/events/${door.event.uuid}/checkin/manifest`, {
    headers: { ...ONE_SHOT, Authorization: `Bearer ${session.access_token}` },
  });
  expect(answer.ok()).toBe(true);
  const tickets = ((await answer.json()) as { data: { tickets: Array<{ code: string; order: { buyer?: { name?: string | null; email?: string | null } } | null }> } }).data.tickets;
  const names = [...new Set(tickets.flatMap((t) => [t.order?.buyer?.name ?? '', t.order?.buyer?.email ?? '']).filter((v) => v.length >= 4))];
  expect(names.length).toBeGreaterThan(4);

  host = await launchHost(user);
  await signInToHost(host.page);
  await host.page.goto(`zentia-app://app/scanner?eventUuid=${door.event.uuid}`);
  const bar = host.page.getByTestId('offline-status-bar');
  await bar.getByRole('button', { name: 'Download' }).click();
  await expect(host.page.getByText('Tickets downloaded')).toBeVisible({ timeout: 30_000 });
  await expect(bar).toContainText(`Offline ready · ${tickets.length} tickets`);
  await host.page.screenshot({ path: shot('downloaded') });
  expect(await host.quit()).toBe(0);
  host = undefined;

  const files = indexedDbFiles();
  expect(files.length).toBeGreaterThan(0);
  // The search reads what the engine wrote: the event's name is stored readable beside the tickets.
  expect(held(files, door.event.name)).toBe(true);
  expect(names.filter((n) => held(files, n))).toEqual([]);
  expect(tickets.map((t) => t.code).filter((c) => held(files, c))).toEqual([]);
});
