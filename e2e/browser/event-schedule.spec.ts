import { expect, test } from '@playwright/test';
import fs from 'node:fs';
import path from 'node:path';
import { e2eEnv } from '../support/env';
import { callApi, createEvent, openSignedIn, signIn, type Session } from '../support/eventEditing';

const shot = (name: string) => path.join(e2eEnv.artifacts, `event-schedule-${name}.png`);
const RUN = Date.now().toString(36);
let session: Session;

test.describe('schedule and ticket categories in Chromium', () => {
  test.skip(!fs.existsSync(e2eEnv.sandboxBin), 'no sandbox executable built');
  test.beforeAll(async ({ request }) => {
    session = await signIn(request);
  });

  test('add two dates and two categories, reorder, delete one', async ({ page }) => {
    const uuid = await createEvent(session, `Schedule ${RUN}`);
    await openSignedIn(page, session, `/events/${uuid}/edit`);
    await page.getByRole('button', { name: /^Schedule/ }).click();
    await expect(page.getByRole('heading', { name: 'Event schedule' })).toBeVisible();
    await expect(page.getByText('No slots yet')).toBeVisible();

    const nextYear = String(new Date().getFullYear() + 1);
    const addSlot = async (open: () => Promise<void>, name: string, day: string) => {
      await open();
      const editor = page.getByRole('dialog', { name: 'New slot' });
      await editor.getByLabel('Slot name').fill(name);
      await editor.getByRole('button', { name: /^Starts: [A-Z][a-z]{2} \d/ }).click();
      const picker = page.getByRole('dialog', { name: 'Starts' });
      await picker.getByRole('listbox', { name: 'Year' }).getByRole('option', { name: nextYear }).click();
      await picker.getByRole('listbox', { name: 'Month' }).getByRole('option', { name: 'June' }).click();
      await picker.getByRole('listbox', { name: 'Day' }).getByRole('option', { name: day, exact: true }).click();
      await picker.getByRole('button', { name: 'Done' }).click();
      await editor.getByLabel('Capacity').fill('30');
      await editor.getByRole('button', { name: 'Save' }).click();
      await expect(page.getByText('Slot added').first()).toBeVisible();
      await expect(editor).toHaveCount(0);
    };
    await addSlot(() => page.getByRole('button', { name: 'Add first slot' }).click(), 'Evening', '20');
    await addSlot(() => page.getByRole('button', { name: 'Add', exact: true }).click(), 'Matinee', '25');
    const cards = page.getByRole('listitem');
    await expect(cards).toHaveCount(2);
    await expect(cards.nth(0)).toContainText('Evening');
    await expect(cards.nth(1)).toContainText('Matinee');
    await expect(cards.nth(0)).toContainText('30 seats');

    // Moving the matinee's date before the evening's puts it first: slots are listed by start.
    await cards.nth(1).getByRole('button').first().click();
    const editor = page.getByRole('dialog', { name: 'Schedule slot' });
    await editor.getByRole('button', { name: /^Starts: Jun 25/ }).click();
    const picker = page.getByRole('dialog', { name: 'Starts' });
    await picker.getByRole('listbox', { name: 'Day' }).getByRole('option', { name: '10', exact: true }).click();
    await picker.getByRole('button', { name: 'Done' }).click();
    await editor.getByRole('button', { name: 'Save' }).click();
    await expect(page.getByText('Slot updated').first()).toBeVisible();
    await expect(cards.nth(0)).toContainText('Matinee');
    await expect(cards.nth(1)).toContainText('Evening');
    await page.screenshot({ path: shot('slots-1280') });

    await cards.nth(1).getByRole('button', { name: /^Delete/ }).click();
    await page.getByRole('alertdialog', { name: 'Delete slot?' }).getByRole('button', { name: 'Delete' }).click();
    await expect(page.getByText('Slot deleted').first()).toBeVisible();
    await expect(cards).toHaveCount(1);
    expect((await callApi<unknown[]>(session, 'GET', `/events/${uuid}/schedule`)).length).toBe(1);

    // Ticket categories, through the edit form.
    await page.getByRole('button', { name: 'Back' }).click();
    await expect(page.getByRole('button', { name: /^Schedule.*1 slot/ })).toBeVisible();
    await page.getByRole('button', { name: /^Ticket prices & categories/ }).click();
    await expect(page.getByRole('heading', { name: 'Ticket categories' })).toBeVisible();

    const addCategory = async (name: string, price: string, stock: string, color: string | null) => {
      await page.getByRole('button', { name: 'Add', exact: true }).click();
      const sheet = page.getByRole('dialog', { name: 'New category' });
      await sheet.getByLabel('Name').fill(name);
      await sheet.getByLabel(/^Price/).pressSequentially(price);
      await sheet.getByLabel('Stock').fill(stock);
      if (color) await sheet.getByRole('button', { name: color }).click();
      await sheet.getByRole('button', { name: 'Save' }).click();
      await expect(page.getByText('Category added').first()).toBeVisible();
      await expect(sheet).toHaveCount(0);
    };
    await addCategory('VIP', '9,5', '10', '#534AB7');
    await addCategory('Balcony', '', '', null);
    const rows = page.getByRole('listitem');
    await expect(rows.filter({ hasText: 'VIP' })).toContainText('9.50');
    await expect(rows.filter({ hasText: 'VIP' })).toContainText('0 of 10');
    await expect(rows.filter({ hasText: 'Balcony' })).toContainText('Free · 0 sold');
    // Own categories by name, the standard one last.
    await expect(rows.first()).toContainText('Balcony');
    await expect(rows.nth(1)).toContainText('VIP');
    await page.screenshot({ path: shot('categories-1280') });

    await rows.filter({ hasText: 'VIP' }).getByRole('button', { name: /^Delete/ }).click();
    await page.getByRole('alertdialog', { name: 'Delete category?' }).getByRole('button', { name: 'Delete' }).click();
    await expect(page.getByText('Category deleted').first()).toBeVisible();
    await expect(rows.filter({ hasText: 'VIP' })).toHaveCount(0);
    await expect(rows.filter({ hasText: 'Balcony' })).toHaveCount(1);
  });
});
