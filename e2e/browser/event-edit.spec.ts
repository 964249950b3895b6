import { expect, test } from '@playwright/test';
import fs from 'node:fs';
import path from 'node:path';
import { e2eEnv } from '../support/env';
import { callApi, createEvent, openSignedIn, signIn, type Session } from '../support/eventEditing';

const shot = (name: string) => path.join(e2eEnv.artifacts, `event-edit-${name}.png`);
const RUN = Date.now().toString(36);
let session: Session;

// The machine is in New York while the events are planned in Belgrade: every time the journey
// picks or reads is Belgrade's.
test.use({ timezoneId: 'America/New_York' });

test.describe('editing an event in Chromium', () => {
  test.skip(!fs.existsSync(e2eEnv.sandboxBin), 'no sandbox executable built');
  test.beforeAll(async ({ request }) => {
    session = await signIn(request);
  });

  test("edit the name and the date, and see both in the list and the detail", async ({ page }) => {
    const uuid = await createEvent(session, `Edit me ${RUN}`);
    // 19:00 to 21:00 in Belgrade (winter time, UTC+1).
    await callApi(session, 'POST', `/events/${uuid}/schedule`, { date_start: '2027-03-15T18:00:00Z', date_end: '2027-03-15T20:00:00Z', visible: true });

    await openSignedIn(page, session, `/events/${uuid}`);
    await page.getByRole('button', { name: 'Edit' }).click();
    await expect(page).toHaveURL(new RegExp(`/events/${uuid}/edit$`));
    await expect(page.getByRole('heading', { name: 'Edit event', level: 1 })).toBeVisible();
    const save = page.getByRole('button', { name: 'Save' });
    await expect(save).toBeDisabled();

    const title = page.getByLabel('Title');
    await expect(title).toHaveValue(`Edit me ${RUN}`);
    await title.fill(`Edited ${RUN}`);
    const website = page.getByLabel('Website');
    await website.fill('example');
    await website.blur();
    await expect(page.getByText('Enter a valid URL.')).toBeVisible();
    await expect(page.getByText('Changes on this page are saved when you press Save.', { exact: false })).toBeVisible();
    await page.screenshot({ path: shot('form-1280'), fullPage: true });
    await save.click();
    await expect(page).toHaveURL(new RegExp(`/events/${uuid}/edit$`));
    await website.fill('example.com');

    // Leaving with unsaved changes asks first; staying keeps what was typed.
    await page.getByRole('button', { name: 'Back' }).click();
    const leave = page.getByRole('alertdialog', { name: 'Leave without saving?' });
    await expect(leave).toBeVisible();
    await page.screenshot({ path: shot('leave-1280') });
    await leave.getByRole('button', { name: 'Keep editing' }).click();
    await expect(title).toHaveValue(`Edited ${RUN}`);

    await save.click();
    await expect(page.getByText('Changes saved').first()).toBeVisible();
    await expect(page).toHaveURL(new RegExp(`/events/${uuid}$`));
    await expect(page.getByRole('heading', { name: `Edited ${RUN}` })).toBeVisible();

    // The date, through the schedule: shown and picked in Belgrade's time.
    await page.getByRole('button', { name: 'Edit' }).click();
    await page.getByRole('button', { name: /^Schedule/ }).click();
    await expect(page).toHaveURL(new RegExp(`/events/${uuid}/schedule$`));
    const slot = page.getByRole('listitem').filter({ hasText: 'Mar 15, 2027' });
    await expect(slot).toContainText('7:00 PM – 9:00 PM');
    await slot.getByRole('button').first().click();
    const editor = page.getByRole('dialog', { name: 'Schedule slot' });
    await editor.getByRole('button', { name: /^Starts: Mar 15, 2027/ }).click();
    const day = page.getByRole('dialog', { name: 'Starts' });
    await day.getByRole('listbox', { name: 'Day' }).getByRole('option', { name: '20', exact: true }).click();
    await day.getByRole('button', { name: 'Done' }).click();
    await editor.getByRole('button', { name: /^Starts: 7:00 PM/ }).click();
    const time = page.getByRole('dialog', { name: 'Starts' });
    await time.getByRole('listbox', { name: 'Hours' }).getByRole('option', { name: '20' }).click();
    await time.getByRole('button', { name: 'Done' }).click();
    await expect(editor.getByRole('button', { name: /^Starts: Mar 20, 2027/ })).toBeVisible();
    await expect(editor.getByRole('button', { name: /^Starts: 8:00 PM/ })).toBeVisible();
    await expect(editor.getByText('Europe/Belgrade')).toBeVisible();
    await page.screenshot({ path: shot('slot-editor-1280') });
    await editor.getByRole('button', { name: 'Save' }).click();
    await expect(page.getByText('Slot updated').first()).toBeVisible();
    const slots = await callApi<{ date_start: string; date_end: string }[]>(session, 'GET', `/events/${uuid}/schedule`);
    expect(slots.map((s) => s.date_start)).toEqual(['2027-03-20T19:00:00Z']);
    await expect(page.getByRole('listitem').filter({ hasText: 'Mar 20, 2027' })).toContainText('8:00 PM – 9:00 PM');

    await openSignedIn(page, session, `/events/${uuid}`);
    await expect(page.getByRole('heading', { name: `Edited ${RUN}` })).toBeVisible();
    await expect(page.getByText(/20 Mar|Mar 20/).first()).toBeVisible();
    await page.screenshot({ path: shot('detail-1280') });
    await page.goto('/events');
    await page.getByRole('searchbox', { name: 'Search by name' }).fill(`Edited ${RUN}`);
    const row = page.getByRole('list', { name: 'Events' }).getByRole('button', { name: new RegExp(`Edited ${RUN}`) });
    await expect(row).toBeVisible();
    await expect(row).toContainText(/20 Mar|Mar 20/);
    await page.screenshot({ path: shot('list-1280') });
  });

  test('an event archived while its form is open says so and keeps what was typed', async ({ page }) => {
    const uuid = await createEvent(session, `Archived meanwhile ${RUN}`);
    await openSignedIn(page, session, `/events/${uuid}/edit`);
    const title = page.getByLabel('Title');
    await expect(title).toHaveValue(`Archived meanwhile ${RUN}`);
    await title.fill(`Typed ${RUN}`);
    await callApi(session, 'POST', `/events/${uuid}/archive`, {});
    await page.getByRole('button', { name: 'Save' }).click();
    await expect(page.getByRole('alert').filter({ hasText: 'This event has been archived' })).toBeVisible();
    await expect(title).toHaveValue(`Typed ${RUN}`);
    await expect(page.getByRole('button', { name: 'Save' })).toBeDisabled();
    await page.screenshot({ path: shot('archived-meanwhile-1280'), fullPage: true });
    // Nothing asks before leaving a form that can no longer be saved.
    await page.getByRole('button', { name: 'Back' }).click();
    await expect(page).not.toHaveURL(/\/edit$/);
  });
});
