import { expect, test, type Page } from '@playwright/test';
import path from 'node:path';
import { e2eEnv, ONE_SHOT, sandboxUrl } from '../support/env';
import { freePort } from '../support/host';
import { startSandbox } from '../support/sandbox';
import { redirectSandbox } from '../support/sandboxProxy';

const DEMO = { email: 'demo@zentia.test', password: 'demo12345' };
const shot = (name: string) => path.join(e2eEnv.artifacts, `auth-${name}.png`);
const toast = (page: Page) => page.locator('[data-sonner-toast]');
const uniqueEmail = () => `e2e-${Date.now()}-${Math.floor(Math.random() * 1e6)}@zentia.test`;

/** Every request the page sends to the sandbox. */
function watchService(page: Page) {
  const sent: string[] = [];
  page.on('request', (r) => {
    if (r.url().startsWith(sandboxUrl()) && r.method() !== 'OPTIONS') sent.push(`${r.method()} ${new URL(r.url()).pathname}`);
  });
  return sent;
}

async function signIn(page: Page, email: string, password: string) {
  await page.getByRole('textbox', { name: 'Email' }).fill(email);
  await page.getByPlaceholder('Password').fill(password);
  await page.getByPlaceholder('Password').press('Enter');
}

async function shots(page: Page, name: string) {
  await page.screenshot({ path: shot(`${name}-1280`), fullPage: true });
  await page.setViewportSize({ width: 960, height: 840 });
  await page.screenshot({ path: shot(`${name}-960`), fullPage: true });
  await page.setViewportSize({ width: 1280, height: 840 });
}

test.describe('sign-in area in Chromium against the sandbox', () => {
  test('a new account is created and lands on the home tab; a reload keeps it signed in', async ({ page }) => {
    await page.goto('/login');
    await page.getByRole('link', { name: 'Create' }).click();
    await expect(page).toHaveURL(/\/register$/);
    await expect(page.getByRole('heading', { name: 'Create account' })).toBeVisible();
    await shots(page, 'register');

    // Leaving a field shows its rule; submitting shows every rule and sends nothing.
    await page.getByRole('button', { name: 'Sign up' }).click();
    await expect(page.getByText('Enter name')).toBeVisible();
    await expect(page.getByText('Enter email')).toBeVisible();
    await expect(page.getByText('Minimum 8 characters')).toBeVisible();
    await shots(page, 'register-errors');

    const email = uniqueEmail();
    await page.getByRole('textbox', { name: 'Your name' }).fill('Jovana E2E');
    await page.getByRole('textbox', { name: 'Email' }).fill(email);
    await page.getByPlaceholder('At least 8 characters').fill('secret-e2e-1');
    await page.getByPlaceholder('At least 8 characters').press('Enter');

    await expect(page).toHaveURL(/\/$/);
    await expect(page.getByRole('heading', { name: 'Home' })).toBeVisible();
    await expect(page.locator('a[href="/profile"]')).toContainText(email);

    await page.reload();
    await expect(page.getByRole('heading', { name: 'Home' })).toBeVisible();
    await expect(page.locator('a[href="/profile"]')).toContainText('Jovana E2E');

    // The address is taken now: the service's words go under the e-mail field and into a toast.
    await page.evaluate(() => localStorage.clear());
    await page.goto('/register');
    await page.getByRole('textbox', { name: 'Your name' }).fill('Again');
    await page.getByRole('textbox', { name: 'Email' }).fill(email);
    await page.getByPlaceholder('At least 8 characters').fill('secret-e2e-1');
    await page.getByRole('button', { name: 'Sign up' }).click();
    const taken = 'The email has already been taken.';
    await expect(page.getByRole('textbox', { name: 'Email' })).toHaveAccessibleDescription(taken);
    await expect(toast(page)).toContainText(taken);
  });

  test('a wrong password shows the service message under the field and in a toast, and keeps the fields', async ({ page }) => {
    await page.goto('/login');
    await expect(page.getByRole('heading', { name: 'Sign in to Zentia' })).toBeVisible();
    await shots(page, 'login');
    await signIn(page, DEMO.email, 'not-the-password');
    const message = 'These credentials do not match our records.';
    await expect(page.getByPlaceholder('Password')).toHaveAccessibleDescription(message);
    await expect(toast(page)).toContainText(message);
    await expect(page.getByRole('textbox', { name: 'Email' })).toHaveValue(DEMO.email);
    await expect(page.getByPlaceholder('Password')).toHaveValue('not-the-password');
    await shots(page, 'login-wrong-password');

    // The eye shows what was typed; the right password then signs in.
    await page.getByRole('button', { name: 'Show password' }).click();
    await expect(page.getByPlaceholder('Password')).toHaveAttribute('type', 'text');
    await page.getByPlaceholder('Password').fill(DEMO.password);
    await page.getByRole('button', { name: 'Sign in' }).click();
    await expect(page.getByRole('heading', { name: 'Home' })).toBeVisible();
  });

  test('a password reset goes back only after the link was sent', async ({ page }) => {
    await page.goto('/login');
    await page.getByRole('link', { name: 'Forgot password?' }).click();
    await expect(page.getByRole('heading', { name: 'Reset password' })).toBeVisible();
    await shots(page, 'forgot');

    const email = page.getByRole('textbox', { name: 'Email' });
    await email.fill('ana@zentia');
    await email.blur();
    await expect(page.getByText('Invalid email')).toBeVisible();

    // No connection: an error toast, and the screen stays with what was typed.
    await page.route(`${sandboxUrl()}/**/auth/forgot-password`, (r) => r.abort('connectionrefused'));
    await email.fill(DEMO.email);
    await email.press('Enter');
    await expect(toast(page)).toContainText('No connection to server');
    await expect(page).toHaveURL(/\/forgot-password$/);
    await expect(email).toHaveValue(DEMO.email);

    await page.unroute(`${sandboxUrl()}/**/auth/forgot-password`);
    await page.getByRole('button', { name: 'Send link' }).click();
    await expect(page.getByText('Link sent')).toBeVisible();
    await expect(page.getByText('Check your inbox')).toBeVisible();
    await expect(page).toHaveURL(/\/login$/);
  });

  test('"Continue with Google" shows the not-available toast and sends nothing', async ({ page }) => {
    const sent = watchService(page);
    await page.goto('/login');
    await expect(page.getByRole('heading', { name: 'Sign in to Zentia' })).toBeVisible();
    const before = [...sent];
    const pages = page.context().pages().length;
    await page.getByRole('button', { name: 'Continue with Google' }).click();
    await expect(toast(page)).toContainText('Google sign-in is not available right now');
    expect(sent).toEqual(before);
    expect(page.context().pages()).toHaveLength(pages);
    await expect(page.getByRole('button', { name: 'Continue with Apple' })).toHaveCount(0);
  });
});

test.describe('an expiring session', () => {
  test('work goes on past the token lifetime with one refresh; a refused refresh lands on sign-in', async ({ page, request }) => {
    // A sandbox of its own whose tokens live 2 s; the page's service address is sent there.
    const short = await startSandbox({ port: await freePort(), tokenTtl: 2 });
    try {
      const { seen } = await redirectSandbox(page, short.url);
      await page.goto('/login');
      await signIn(page, DEMO.email, DEMO.password);
      await expect(page.getByRole('heading', { name: 'Home' })).toBeVisible();
      await expect.poll(() => seen.some((s) => s.path.endsWith('/settings/cabinet-preferences') && s.status === 200)).toBe(true);

      await page.waitForTimeout(3_000);
      seen.length = 0;
      await page.reload();
      await expect(page.getByRole('heading', { name: 'Home' })).toBeVisible();
      // The home tab reads several things at once: whichever meets the expired token first
      // starts the one refresh, and every read ends answered.
      await expect.poll(() => seen.filter((s) => s.path.endsWith('/settings/cabinet-preferences')).map((s) => s.status).at(-1)).toBe(200);
      expect(seen.some((s) => s.status === 401)).toBe(true);
      expect(seen.filter((s) => s.path.endsWith('/auth/refresh'))).toEqual([expect.objectContaining({ status: 200 })]);
      await expect(page.getByRole('heading', { name: 'Home' })).toBeVisible();

      // The service revokes the session: the next refresh is refused and the user is signed out.
      const token = await page.evaluate(() => localStorage.getItem('zentia.secure.zentia.auth.access_token'));
      const revoked = await request.post(`${short.url}/api/organizer/v1/auth/logout`, { headers: { ...ONE_SHOT, Authorization: `Bearer ${token}` }, data: {} });
      expect(revoked.status()).toBe(200);
      seen.length = 0;
      await page.reload();
      await expect(page).toHaveURL(/\/login$/);
      await expect(page.getByRole('heading', { name: 'Sign in to Zentia' })).toBeVisible();
      expect(seen.filter((s) => s.path.endsWith('/auth/refresh')).map((s) => s.status)).toEqual([401]);
      expect(await page.evaluate(() => localStorage.getItem('zentia.secure.zentia.auth.access_token'))).toBeNull();
    } finally {
      await short.stop();
    }
  });
});
