import { expect, test, type APIRequestContext } from '@playwright/test';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { demoSession, storeSession, type SandboxSession } from '../fixtures/scannerSession';
import { e2eEnv, ONE_SHOT, sandboxUrl } from '../support/env';

const api = () => `${sandboxUrl()}/api/organizer/v1`;
const shot = (name: string) => path.join(e2eEnv.artifacts, `participants-${name}.png`);

async function get<T>(request: APIRequestContext, session: SandboxSession, pathAndQuery: string): Promise<T> {
  const answer = await request.get(`${api()}${pathAndQuery}`, { headers: { ...ONE_SHOT, Authorization: `Bearer ${session.access_token}` } });
  expect(answer.ok(), `${pathAndQuery}: ${answer.status()}`).toBe(true);
  return (await answer.json()) as T;
}

interface ParticipantsPage {
  data: { name: string; email: string }[];
  meta: { total: number; counts: { total: number; entered: number; not_entered: number } };
}

test.describe('participants of an event in Chromium', () => {
  test.skip(!fs.existsSync(e2eEnv.sandboxBin), 'no sandbox executable built');

  test('the list pages and searches, and the export downloads the filtered list as a spreadsheet', async ({ page, request }) => {
    const session = await demoSession(request);
    const events = await get<{ data: { uuid: string; name: string }[] }>(request, session, '/events?per_page=50&search=Tech%20Meetup');
    const meetup = events.data[0]!;
    const all = await get<ParticipantsPage>(request, session, `/events/${meetup.uuid}/participants?per_page=100`);
    const someone = all.data[0]!;
    const violations: string[] = [];
    page.on('console', (m) => {
      if (m.type() === 'error' && /Content Security Policy/i.test(m.text())) violations.push(m.text());
    });

    // In from the event detail's Visitors tile.
    await storeSession(page, session);
    await page.goto(`/events/${meetup.uuid}`);
    await page.getByRole('button', { name: /Visitors/ }).click();
    await expect(page.getByRole('heading', { name: 'Participants' })).toBeVisible();
    await expect(page.getByText(meetup.name, { exact: true })).toBeVisible();
    await expect(page.getByRole('button', { name: `All ${all.meta.counts.total}` })).toBeVisible();
    await expect(page.getByText(`Participants: ${all.meta.total}`)).toBeVisible();
    await expect(page.locator('[data-participant]').first()).toBeVisible();

    // The search narrows the list; a card opens to its contacts.
    await page.getByPlaceholder('Search by name, email or phone').fill(someone.email);
    await expect(page.getByText('Participants: 1')).toBeVisible();
    await page.getByRole('button', { name: `${someone.name}. Expand card` }).click();
    await expect(page.getByRole('link', { name: 'Email' })).toHaveAttribute('href', `mailto:${someone.email}`);
    await expect(page.getByRole('link', { name: 'Open buyer profile' })).toBeVisible();
    await page.screenshot({ path: shot('search') });

    // The export holds what the list shows: the searched participant under the header row.
    const started = page.waitForEvent('download');
    await page.getByRole('button', { name: 'Export' }).click();
    const download = await started;
    const day = new Date().toISOString().slice(0, 10);
    expect(download.suggestedFilename()).toBe(`participants-Tech_Meetup_Belgrade-${day}.xlsx`);
    const file = path.join(e2eEnv.artifacts, 'participants-export.xlsx');
    await download.saveAs(file);
    const sheet = execFileSync('unzip', ['-p', file, 'xl/worksheets/sheet1.xml'], { encoding: 'utf8' });
    expect(sheet).toContain('>Name<');
    expect(sheet).toContain(`>${someone.email}<`);
    expect(sheet.match(/<row /g)).toHaveLength(2);
    await expect(page.getByText(/went to your downloads/)).toBeVisible();
    await page.screenshot({ path: shot('exported') });

    // Back to the event.
    await page.getByRole('button', { name: 'Back' }).click();
    await expect(page).toHaveURL(new RegExp(`/events/${meetup.uuid}$`));
    expect(violations).toEqual([]);
  });
});
