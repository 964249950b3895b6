import { expect, test } from '@playwright/test';
import fs from 'node:fs';
import path from 'node:path';
import { e2eEnv } from '../support/env';
import { callApi, openSignedIn, signIn, type Session } from '../support/eventEditing';

const shot = (name: string) => path.join(e2eEnv.artifacts, `payments-${name}.png`);
const RUN = Date.now().toString(36);
const SECRET = `sk_live_${RUN}_do-not-show`;
let session: Session;

test.describe('payments in Chromium', () => {
  test.skip(!fs.existsSync(e2eEnv.sandboxBin), 'no sandbox executable built');
  test.beforeAll(async ({ request }) => {
    session = await signIn(request);
  });

  test('create a profile, connect a method, write its offer agreement, create and reorder custom methods', async ({ page }) => {
    const refusals: string[] = [];
    page.on('console', (m) => {
      if (/Content Security Policy/i.test(m.text())) refusals.push(m.text());
    });
    const back = () => page.getByRole('button', { name: 'Back', exact: true }).first().click();

    await openSignedIn(page, session, '/payments');
    await expect(page.getByRole('heading', { name: 'Payment Profiles' })).toBeVisible();
    await page.getByRole('button', { name: 'Create profile' }).click();
    await expect(page).toHaveURL(/\/payments\/profiles\/new$/);

    // The profile form: a rate that is no number is refused at the field, then corrected.
    const name = `Acme ${RUN} d.o.o.`;
    await page.getByLabel('Legal Name *').fill(name);
    await page.getByRole('button', { name: /^Country/ }).click();
    const countries = page.getByRole('dialog', { name: 'Country' });
    await countries.getByPlaceholder('Search country...').fill('Serb');
    await countries.getByRole('option', { name: 'Serbia' }).click();
    await page.getByRole('button', { name: /^Default Currency/ }).click();
    await page.getByRole('dialog', { name: 'Default Currency' }).getByRole('option', { name: 'RSD' }).click();
    await page.getByLabel('Registration Date').fill('2023-02-29');
    await page.getByLabel('Is VAT applicable').check();
    await page.getByLabel('VAT Rate (%)').fill('twenty');
    await page.getByRole('button', { name: 'Create', exact: true }).click();
    await expect(page.getByText('Enter a real date as YYYY-MM-DD')).toBeVisible();
    await expect(page.getByText('Enter the rate as a number from 0 to 100')).toBeVisible();
    await page.getByLabel('Registration Date').fill('2019-03-14');
    await page.getByLabel('VAT Rate (%)').fill('12,5');
    await page.getByRole('button', { name: 'Create', exact: true }).click();
    await expect(page).toHaveURL(/\/payments\/profiles\/\d+$/);
    const profileId = Number(/profiles\/(\d+)$/.exec(page.url())![1]);
    await expect(page.getByRole('main').getByText(name)).toBeVisible();
    await expect(page.getByText('Serbia · RSD')).toBeVisible();
    const stored = await callApi<{ vat_rate: number; computed_status: string }>(session, 'GET', `/payment-profiles/${profileId}`);
    expect(stored).toMatchObject({ vat_rate: 12.5, computed_status: 'needs_methods' });

    // Connect the card gateway: required settings first, then the secret goes in and never comes back.
    await page.getByRole('button', { name: /Bank cards/ }).click();
    await expect(page.getByRole('heading', { name: 'Connect Method' })).toBeVisible();
    await page.getByRole('button', { name: 'Connect', exact: true }).click();
    await expect(page.getByText('This field is required')).toHaveCount(2);
    await page.getByLabel('Merchant ID *').fill('M-1000123');
    await page.getByLabel('API secret *').fill(SECRET);
    await expect(page.getByLabel('API secret *')).toHaveAttribute('type', 'password');
    await page.getByRole('button', { name: 'Connect', exact: true }).click();
    await expect(page.getByText('Saved').first()).toBeVisible();
    await expect(page).toHaveURL(new RegExp(`/payments/profiles/${profileId}$`));
    const card = page.getByRole('button', { name: /Bank cards/ });
    await expect(card).toContainText('Active');
    await expect(card).toContainText('Manage');
    const methods = await callApi<unknown[]>(session, 'GET', `/payment-profiles/${profileId}/methods`);
    expect(JSON.stringify(methods)).not.toContain(SECRET);
    await card.click();
    await expect(page.getByRole('heading', { name: 'Edit Connection' })).toBeVisible();
    await expect(page.getByLabel('API secret *')).toHaveValue('');
    await page.screenshot({ path: shot('connection-1280') });
    await back();

    // The offer agreement: an empty document says what is missing, then it is written and saved.
    await page.getByRole('tab', { name: 'Documents' }).click();
    await page.getByRole('button', { name: /Offer Agreement/ }).click();
    await expect(page).toHaveURL(new RegExp(`/payments/profiles/${profileId}/documents/offer$`));
    await expect(page.getByLabel('Document title *')).toHaveValue('Offer Agreement');
    await page.getByRole('button', { name: 'Save', exact: true }).click();
    await expect(page.getByText("Write the document's text before saving")).toBeVisible();
    await page.getByRole('textbox', { name: 'Text', exact: true }).fill('By buying a ticket the buyer accepts these terms.');
    await page.getByRole('button', { name: 'Add block' }).click();
    await page.getByRole('dialog', { name: 'Add block' }).getByRole('button', { name: /Bulleted list/ }).click();
    await page.getByRole('textbox', { name: 'List item 1' }).fill('Refunds up to 7 days before the event');
    await page.getByRole('button', { name: 'Add item' }).click();
    await page.getByRole('textbox', { name: 'List item 2' }).fill('Tickets are personal');
    await page.getByRole('button', { name: 'Move block up' }).nth(1).click();
    await page.screenshot({ path: shot('document-editor-1280'), fullPage: true });
    await page.getByRole('button', { name: 'Save', exact: true }).click();
    await expect(page.getByText('Saved').first()).toBeVisible();
    await expect(page).toHaveURL(new RegExp(`/payments/profiles/${profileId}$`));
    await page.getByRole('tab', { name: 'Documents' }).click();
    await expect(page.getByRole('button', { name: /Offer Agreement/ })).toContainText('Completed');
    const offer = await callApi<{ content: { blocks: { type: string }[] } }>(session, 'GET', `/payment-profiles/${profileId}/pages/offer`);
    expect(offer.content.blocks.map((b) => b.type)).toEqual(['list', 'paragraph']);
    await page.screenshot({ path: shot('profile-documents-1280') });

    // Two custom methods, the second moved above the first.
    await back();
    await expect(page).toHaveURL(/\/payments$/);
    await page.getByRole('tab', { name: 'Custom' }).click();
    const addMethod = async (title: string, instructions: string) => {
      await page.getByRole('button', { name: 'Create method' }).click();
      await page.getByLabel('Method name *').fill(title);
      await page.getByRole('textbox', { name: 'Text', exact: true }).fill(instructions);
      await page.getByRole('button', { name: 'Create', exact: true }).click();
      await expect(page.getByText('Created').first()).toBeVisible();
      await expect(page).toHaveURL(/\/payments$/);
      // The screen comes back on its first segment.
      await page.getByRole('tab', { name: 'Custom' }).click();
    };
    const first = `Transfer ${RUN}`;
    const second = `Cash ${RUN}`;
    await addMethod(first, 'Pay to account 160-1234.');
    await addMethod(second, 'Pay at the door.');
    const titles = () => page.locator('[data-method-id]').evaluateAll((rows) => rows.map((r) => r.querySelector('span.block')?.textContent));
    await expect.poll(async () => (await titles()).slice(-2)).toEqual([first, second]);
    await page.getByRole('button', { name: `Move "${second}" up` }).click();
    await expect.poll(async () => (await titles()).slice(-2)).toEqual([second, first]);
    await page.getByRole('switch', { name: `Offer "${first}" to buyers` }).click();
    await expect(page.getByRole('switch', { name: `Offer "${first}" to buyers` })).toHaveAttribute('aria-checked', 'false');
    await page.reload();
    await page.getByRole('tab', { name: 'Custom' }).click();
    await expect.poll(async () => (await titles()).slice(-2)).toEqual([second, first]);
    await page.screenshot({ path: shot('custom-methods-1280') });

    expect(refusals).toEqual([]);
  });
});
