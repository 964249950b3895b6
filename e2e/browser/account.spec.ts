import { expect, test, type APIRequestContext, type Page } from '@playwright/test';
import fs from 'node:fs';
import path from 'node:path';
import { demoSession, storeSession, type SandboxSession } from '../fixtures/scannerSession';
import { e2eEnv, ONE_SHOT, sandboxUrl } from '../support/env';

const API = () => `${sandboxUrl()}/api/organizer/v1`;
const DEMO = { email: 'demo@zentia.test', password: 'demo12345' };
const shot = (name: string) => path.join(e2eEnv.artifacts, `account-${name}.png`);
const toast = (page: Page) => page.locator('[data-sonner-toast]');

test.skip(!fs.existsSync(e2eEnv.sandboxBin), 'no sandbox executable built');

async function api<T>(request: APIRequestContext, session: SandboxSession, method: string, pathname: string, data?: object): Promise<T> {
  const answer = await request.fetch(`${API()}${pathname}`, {
    method,
    headers: { ...ONE_SHOT, Authorization: `Bearer ${session.access_token}` },
    ...(data ? { data } : {}),
  });
  expect(answer.ok(), `${method} ${pathname}: ${answer.status()} ${await answer.text()}`).toBe(true);
  return (await answer.json()).data as T;
}

async function signIn(page: Page, email: string, password: string) {
  await page.getByRole('textbox', { name: 'Email' }).fill(email);
  await page.getByPlaceholder('Password').fill(password);
  await page.getByPlaceholder('Password').press('Enter');
}

test.describe('the organizer account in Chromium against the sandbox', () => {
  let session: SandboxSession;

  test.beforeEach(async ({ request }) => {
    session = await demoSession(request);
  });

  test('signing out from More lands on sign-in, and the next account sees none of the previous one', async ({ page, request }) => {
    const events = await api<{ name: string }[]>(request, session, 'GET', '/events?per_page=1');
    const demoEvent = events[0]!.name;
    const other = { name: 'Mila Second', email: `e2e-more-${Date.now()}@zentia.test`, password: 'second-e2e-1' };
    const registered = await request.post(`${API()}/auth/register`, { headers: ONE_SHOT, data: other });
    expect(registered.ok()).toBe(true);

    await storeSession(page, session);
    await page.goto('/events');
    await expect(page.getByText(demoEvent).first()).toBeVisible();
    await page.getByRole('navigation').getByRole('link', { name: 'More' }).click();
    await expect(page.getByRole('heading', { name: 'More' })).toBeVisible();
    await expect(page.getByTestId('more-profile-name')).toHaveText('Demo Organizer');
    for (const label of ['Orders & tickets', 'Buyers', 'Reviews', 'Team & roles', 'Payments', 'Notifications', 'Settings', 'Support'])
      await expect(page.getByRole('link', { name: label })).toBeVisible();
    await page.screenshot({ path: shot('more'), fullPage: true });

    const sent: string[] = [];
    page.on('request', (r) => {
      if (r.url().startsWith(sandboxUrl()) && r.method() !== 'OPTIONS') sent.push(new URL(r.url()).pathname);
    });
    await page.getByRole('button', { name: 'Sign out' }).click();
    await expect(page.getByRole('textbox', { name: 'Email' })).toBeVisible();
    expect(sent.filter((p) => p.endsWith('/auth/logout'))).toEqual([]);
    expect(await page.evaluate(() => localStorage.getItem('zentia.secure.zentia.auth.access_token'))).toBeNull();

    await signIn(page, other.email, other.password);
    await expect(page.getByRole('heading', { name: 'Home' })).toBeVisible();
    await page.getByRole('navigation').getByRole('link', { name: 'More' }).click();
    await expect(page.getByTestId('more-profile-name')).toHaveText(other.name);
    await expect(page.getByText(other.email).first()).toBeVisible();
    await expect(page.getByText('Demo Organizer')).toHaveCount(0);
    await page.getByRole('navigation').getByRole('link', { name: 'Events' }).click();
    await expect(page.getByRole('heading', { name: 'Events' }).first()).toBeVisible();
    await page.waitForLoadState('networkidle');
    await expect(page.getByText(demoEvent)).toHaveCount(0);
    await page.screenshot({ path: shot('second-account-events'), fullPage: true });
  });

  test('changing the language in Settings switches the sidebar and is kept on the service', async ({ page, request }) => {
    const original = await api<{ locale: string }>(request, session, 'GET', '/settings/cabinet-preferences');
    try {
      await storeSession(page, session);
      await page.goto('/more');
      await page.getByRole('link', { name: 'Settings' }).click();
      await page.getByRole('link', { name: 'Language, currency & timezone' }).click();
      await expect(page.getByRole('heading', { name: 'Language, currency & timezone' })).toBeVisible();
      const save = page.getByRole('button', { name: 'Save' });
      await expect(save).toHaveAttribute('aria-disabled', 'true');

      await page.getByRole('button', { name: /Interface language/ }).click();
      await page.getByRole('dialog').getByPlaceholder('Search language…').fill('ru');
      await page.getByRole('dialog').getByRole('option', { name: /Русский|Russian/ }).click();
      await save.click();
      await expect(page.getByRole('heading', { name: 'Язык, валюта и часовой пояс' })).toBeVisible();
      await page.screenshot({ path: shot('locale-ru'), fullPage: true });
      expect((await api<{ locale: string }>(request, session, 'GET', '/settings/cabinet-preferences')).locale).toBe('ru');
      await page.getByRole('button', { name: 'Назад' }).click();
      await page.getByRole('button', { name: 'Назад' }).click();
      await expect(page.getByRole('navigation').getByRole('link')).toContainText(['Главная', 'События', 'Сканер', 'Аналитика', 'Ещё']);

      await page.goto('/settings/locale');
      await page.getByRole('button', { name: /Язык интерфейса/ }).click();
      await page.getByRole('dialog').getByPlaceholder('Поиск языка…').fill('sr');
      await page.getByRole('dialog').getByRole('option', { name: /Srpski|Serbian|Српски/ }).click();
      await page.getByRole('button', { name: 'Сохранить' }).click();
      await expect(page.getByRole('heading', { name: 'Jezik, valuta i vremenska zona' })).toBeVisible();
      await page.goto('/more');
      await expect(page.getByRole('navigation').getByRole('link')).toContainText(['Početna', 'Događaji', 'Skener', 'Analitika', 'Više']);
      await page.screenshot({ path: shot('more-sr'), fullPage: true });
    } finally {
      await api(request, session, 'PUT', '/settings/cabinet-preferences', { locale: original.locale });
    }
  });

  test('a custom domain is connected and verified against the stub resolver', async ({ page, request }) => {
    await api(request, session, 'DELETE', '/settings/custom-domain').catch(() => undefined);
    try {
      await storeSession(page, session);
      await page.goto('/settings');
      await page.getByRole('link', { name: 'Domain and subdomain' }).click();
      await expect(page.getByTestId('subdomain-url')).toHaveText('https://zentia-demo.zentia.test');
      // The subdomain field keeps only what a subdomain may hold.
      await page.getByRole('textbox', { name: 'Subdomain' }).fill('My_Brand!');
      await expect(page.getByRole('textbox', { name: 'Subdomain' })).toHaveValue('mybrand');

      await page.getByRole('textbox', { name: 'Domain', exact: true }).fill('wrong.demo-events.example');
      await page.getByRole('button', { name: 'Connect domain' }).click();
      await expect(page.getByTestId('custom-domain')).toHaveText('wrong.demo-events.example');
      await expect(page.getByText('Waiting for DNS')).toBeVisible();
      await page.getByTestId('dns-box').getByRole('button', { name: 'Verify connection' }).click();
      await expect(page.getByText('Connection error')).toBeVisible();
      await expect(page.getByText(/does not hold/)).toBeVisible();

      await page.getByRole('button', { name: 'Change domain' }).click();
      await page.getByPlaceholder('tickets.example.com').fill('tickets.demo-events.example');
      await page.getByRole('button', { name: 'Save new domain' }).click();
      await page.getByRole('alertdialog').getByRole('button', { name: 'Save new domain' }).click();
      await expect(page.getByTestId('custom-domain')).toHaveText('tickets.demo-events.example');
      await expect(page.getByTestId('dns-box')).toContainText('_zentia-challenge.tickets.demo-events.example');
      await page.getByTestId('dns-box').getByRole('button', { name: 'Verify connection' }).click();
      await expect(page.getByText('Active', { exact: true })).toBeVisible();
      await expect(page.getByTestId('dns-box')).toHaveCount(0);
      await page.screenshot({ path: shot('domain-active'), fullPage: true });

      await page.getByRole('button', { name: 'Disconnect domain' }).click();
      await page.getByRole('alertdialog').getByRole('button', { name: 'Disconnect' }).click();
      await expect(page.getByRole('button', { name: 'Connect domain' })).toBeVisible();
    } finally {
      await request.delete(`${API()}/settings/custom-domain`, { headers: { ...ONE_SHOT, Authorization: `Bearer ${session.access_token}` } });
    }
  });

  test('an account deletion is requested with the password and cancelled within the grace period', async ({ page, request }) => {
    try {
      await storeSession(page, session);
      await page.goto('/settings');
      await page.getByRole('link', { name: 'Delete account' }).click();
      await expect(page.getByText('You have 30 days to change your mind')).toBeVisible();
      // The demo account has a password, so the page asks for it once the identity is known.
      await expect(page.getByPlaceholder('Enter your password')).toBeVisible();
      await page.getByRole('button', { name: 'Request deletion' }).click();
      await expect(page.getByText('Enter your password to confirm')).toBeVisible();
      await page.getByPlaceholder('Enter your password').fill('not-the-password');
      await page.getByRole('button', { name: 'Request deletion' }).click();
      await page.getByRole('alertdialog').getByRole('button', { name: 'Request deletion' }).click();
      await expect(toast(page).filter({ hasText: "Couldn't complete" })).toBeVisible();
      await expect(page.getByPlaceholder('Enter your password')).toHaveValue('not-the-password');

      await page.getByPlaceholder('Enter your password').fill(DEMO.password);
      await page.getByRole('button', { name: 'Request deletion' }).click();
      await page.getByRole('alertdialog').getByRole('button', { name: 'Request deletion' }).click();
      await expect(page.getByText('Deletion scheduled')).toBeVisible();
      await expect(page.getByText(/Your account will be unlinked on/)).toBeVisible();
      await page.screenshot({ path: shot('deletion-scheduled'), fullPage: true });

      await page.goto('/more');
      await expect(page.getByText('Account deletion scheduled')).toBeVisible();
      await page.getByText('Account deletion scheduled').click();
      await page.getByRole('button', { name: 'Cancel deletion' }).click();
      await expect(page.getByText('This will unlink your account')).toBeVisible();
      await page.goto('/more');
      await expect(page.getByRole('heading', { name: 'More' })).toBeVisible();
      await expect(page.getByText('Account deletion scheduled')).toHaveCount(0);
    } finally {
      await request.post(`${API()}/auth/account/delete-cancel`, { headers: { ...ONE_SHOT, Authorization: `Bearer ${session.access_token}` } });
    }
  });

  test('profile, notification channels and tracker identifiers save against the sandbox', async ({ page, request }) => {
    const before = await api<Record<string, unknown>>(request, session, 'GET', '/settings/profile');
    try {
      await storeSession(page, session);
      await page.goto('/more');
      await page.getByTestId('more-profile-name').click();
      await expect(page.getByRole('heading', { name: 'Profile' })).toBeVisible();
      await page.getByRole('textbox', { name: 'Instagram' }).fill('@zentia..events');
      await page.getByRole('textbox', { name: 'Instagram' }).blur();
      await expect(page.getByRole('textbox', { name: 'Instagram' })).toHaveAccessibleDescription(
        'Latin letters, digits and dots only (no double dots)',
      );
      await page.getByRole('textbox', { name: 'Instagram' }).fill('@zentia.events');
      await page.getByRole('button', { name: 'Save' }).click();
      await expect(toast(page).filter({ hasText: 'Profile saved' })).toBeVisible();
      expect((await api<{ contact_instagram: string }>(request, session, 'GET', '/settings/profile')).contact_instagram).toBe('zentia.events');

      await page.getByTestId('logo-file').setInputFiles({
        name: 'logo.png',
        mimeType: 'image/png',
        buffer: Buffer.from(
          'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==',
          'base64',
        ),
      });
      await expect(page.getByTestId('profile-logo')).toBeVisible();
      await page.getByTestId('logo-file').setInputFiles({ name: 'notes.png', mimeType: 'image/png', buffer: Buffer.from('plain text') });
      await expect(toast(page).filter({ hasText: "Couldn't upload logo" })).toContainText('not a JPEG, PNG, WebP or HEIC');
      await page.screenshot({ path: shot('profile'), fullPage: true });

      await page.goto('/notifications');
      const firstSwitch = page.getByRole('switch').first();
      const was = await firstSwitch.getAttribute('aria-checked');
      await firstSwitch.click();
      // Leaving at once still sends the change.
      const saved = page.waitForRequest((r) => r.method() === 'PUT' && r.url().endsWith('/settings/notification-subscriptions'));
      await page.getByRole('button', { name: 'Back' }).click();
      await saved;
      await page.screenshot({ path: shot('notifications-left'), fullPage: true });

      await page.goto('/settings/analytics');
      await page.getByRole('textbox', { name: 'Google Analytics 4' }).fill('g-AB12CD34EF');
      await page.getByRole('textbox', { name: 'Google Analytics 4' }).blur();
      await expect(page.getByRole('textbox', { name: 'Google Analytics 4' })).toHaveAttribute('aria-invalid', 'true');
      await expect(page.getByRole('textbox', { name: 'Google Analytics 4' })).toHaveAccessibleDescription(
        'Measurement ID in the form G-XXXXXXXXXX from Google Analytics.',
      );
      await page.getByRole('textbox', { name: 'Google Analytics 4' }).fill('G-AB12CD34EF');
      await page.getByRole('button', { name: 'Save' }).click();
      await expect(toast(page).filter({ hasText: 'Settings saved' })).toBeVisible();
      await page.screenshot({ path: shot('analytics'), fullPage: true });
      expect(was).not.toBeNull();
    } finally {
      await api(request, session, 'PUT', '/settings/profile', { ...before, logo: undefined });
      await request.delete(`${API()}/settings/profile/logo`, { headers: { ...ONE_SHOT, Authorization: `Bearer ${session.access_token}` } });
    }
  });
});
