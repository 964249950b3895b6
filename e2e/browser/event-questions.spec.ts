import { expect, test } from '@playwright/test';
import fs from 'node:fs';
import path from 'node:path';
import { e2eEnv } from '../support/env';
import { callApi, createEvent, openSignedIn, signIn, type Session } from '../support/eventEditing';

const shot = (name: string) => path.join(e2eEnv.artifacts, `event-questions-${name}.png`);
const RUN = Date.now().toString(36);
let session: Session;

test.describe('checkout questions in Chromium', () => {
  test.skip(!fs.existsSync(e2eEnv.sandboxBin), 'no sandbox executable built');
  test.beforeAll(async ({ request }) => {
    session = await signIn(request);
  });

  test('add three questions of different types, reorder, reload, and the order is kept', async ({ page }) => {
    const uuid = await createEvent(session, `Questions ${RUN}`);
    await openSignedIn(page, session, `/events/${uuid}/edit`);
    await page.getByRole('button', { name: /^Checkout questions/ }).click();
    await expect(page).toHaveURL(new RegExp(`/events/${uuid}/custom-fields$`));
    await expect(page.getByText('No questions yet')).toBeVisible();

    // A choice with one option is refused before anything is sent.
    await page.getByRole('button', { name: 'Add question' }).click();
    let sheet = page.getByRole('dialog', { name: 'New question' });
    await sheet.getByLabel('Question').fill('T-shirt size');
    await sheet.getByRole('button', { name: 'One', exact: true }).click();
    await sheet.getByLabel('Answer options').fill('S');
    await sheet.getByRole('button', { name: 'Save' }).click();
    await expect(page.getByText('Need at least 2 answer options')).toBeVisible();
    await sheet.getByLabel('Answer options').fill('S; M\nL;;');
    await sheet.getByRole('switch', { name: 'Required' }).click();
    await sheet.getByRole('button', { name: 'Save' }).click();
    await expect(page.getByText('Question added').first()).toBeVisible();

    const add = async (label: string, type: string) => {
      await page.getByRole('button', { name: 'Add', exact: true }).click();
      sheet = page.getByRole('dialog', { name: 'New question' });
      await sheet.getByLabel('Question').fill(label);
      await sheet.getByRole('button', { name: type, exact: true }).click();
      await sheet.getByRole('button', { name: 'Save' }).click();
      await expect(sheet).toHaveCount(0);
    };
    await add('Name on the badge', 'Text');
    await add('Anything else?', 'Paragraph');

    const rows = page.getByRole('listitem');
    const labels = () => rows.evaluateAll((items) => items.map((i) => i.getAttribute('aria-label')));
    await expect.poll(labels).toEqual(['T-shirt size', 'Name on the badge', 'Anything else?']);
    await expect(rows.first()).toContainText('Single choice');
    await expect(rows.first()).toContainText('Required');
    const stored = await callApi<{ label: string; options: string[] | null }[]>(session, 'GET', `/events/${uuid}/custom-fields`);
    expect(stored[0]!.options).toEqual(['S', 'M', 'L']);

    await page.getByRole('button', { name: 'Move "Anything else?" up' }).click();
    await expect.poll(labels).toEqual(['T-shirt size', 'Anything else?', 'Name on the badge']);
    await page.getByRole('button', { name: 'Move "Anything else?" up' }).click();
    await expect.poll(labels).toEqual(['Anything else?', 'T-shirt size', 'Name on the badge']);
    await expect(page.getByRole('button', { name: 'Move "Anything else?" up' })).toBeDisabled();
    await expect(page.getByRole('button', { name: 'Move "Name on the badge" down' })).toBeDisabled();

    await page.reload();
    await expect.poll(labels).toEqual(['Anything else?', 'T-shirt size', 'Name on the badge']);
    await page.screenshot({ path: shot('list-1280') });

    // Editing keeps the question's place; deleting removes it.
    await rows.filter({ hasText: 'Name on the badge' }).getByRole('button', { name: /^Name on the badge/ }).click();
    sheet = page.getByRole('dialog', { name: 'Question' });
    await sheet.getByRole('switch', { name: 'Show to buyers' }).click();
    await sheet.getByRole('button', { name: 'Save' }).click();
    await expect(page.getByText('Question updated').first()).toBeVisible();
    await expect(rows.last()).toContainText('Disabled');
    await rows.filter({ hasText: 'Anything else?' }).getByRole('button', { name: /^Delete/ }).click();
    await page.getByRole('alertdialog', { name: 'Delete question?' }).getByRole('button', { name: 'Delete' }).click();
    await expect.poll(labels).toEqual(['T-shirt size', 'Name on the badge']);
    await page.screenshot({ path: shot('after-delete-1280') });
  });
});
