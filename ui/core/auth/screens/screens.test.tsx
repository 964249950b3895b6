import { act, fireEvent, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { setupServer } from 'msw/node';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { renderApp, setWindowWidth } from '../../../tooling/renderApp';
import { env } from '../../env';
import { i18n } from '../../i18n';
import { queryClient } from '../../query/queryClient';
import { toast, type ToastMessage } from '../../toast';
import { useAuthStore } from '../authStore';

const api = (path: string) => `${env.apiBaseUrl}${path}`;
const server = setupServer();
const session = { access_token: 'tok', expires_in: 3600, user: { id: 9, name: 'Ana', email: 'ana@zentia.test' }, organizer: { id: 1 } };
let toasts: ToastMessage[];
let sent: Array<{ path: string; body: unknown }>;

beforeAll(() => server.listen({ onUnhandledRequest: 'error' }));
afterAll(() => server.close());
beforeEach(async () => {
  useAuthStore.setState({ status: 'unknown', user: null, organizer: null });
  setWindowWidth(1280);
  await i18n.changeLanguage('en');
  toasts = [];
  sent = [];
  vi.spyOn(toast, 'show').mockImplementation((m) => void toasts.push(m));
  // The signed-in shell asks for cabinet preferences; they do not matter here.
  server.use(http.get(api('/settings/cabinet-preferences'), () => HttpResponse.json({ success: true, data: { locale: 'en' } })));
});
afterEach(() => {
  server.resetHandlers();
  queryClient.clear();
});

/** Records every request body and answers with `reply`. */
function answer(path: string, reply: () => Response | Promise<Response>) {
  server.use(
    http.post(api(path), async ({ request }) => {
      sent.push({ path, body: await request.json() });
      return reply();
    }),
  );
}

const field = (name: RegExp | string) => screen.getByRole('textbox', { name }) as HTMLInputElement;
const password = () => document.querySelector('input[autocomplete$="password"]') as HTMLInputElement;

describe('sign-in screen', () => {
  it('shows its parts in order, with Google and without Apple in this build', async () => {
    await renderApp('/login');
    expect(await screen.findByRole('heading', { name: 'Sign in to Zentia' })).toBeVisible();
    expect(screen.queryByText(/Demo account/)).toBeNull();
    const texts = ['Manage your events', 'Continue with Google', 'or with email', 'Forgot password?', 'Sign in', 'No account?', 'Create'];
    const body = document.body.textContent!;
    let at = 0;
    for (const t of texts) {
      const i = body.indexOf(t, at);
      expect(i, t).toBeGreaterThanOrEqual(at);
      at = i;
    }
    expect(screen.queryByText('Continue with Apple')).toBeNull();
    expect(field('Email')).toHaveAttribute('autocomplete', 'username');
    expect(field('Email')).toHaveAttribute('type', 'email');
    expect(password()).toHaveAttribute('autocomplete', 'current-password');
    expect(password()).toHaveAttribute('type', 'password');
    await userEvent.click(screen.getByRole('button', { name: 'Show password' }));
    expect(password()).toHaveAttribute('type', 'text');
    expect(screen.getByRole('link', { name: 'Forgot password?' })).toHaveAttribute('href', '/forgot-password');
    expect(screen.getByRole('link', { name: 'Create' })).toHaveAttribute('href', '/register');
  });

  it('validates a field first on leaving it, then on every change, and everything on submit', async () => {
    await renderApp('/login');
    const email = await screen.findByRole('textbox', { name: 'Email' });
    await userEvent.type(email, 'ana@zentia');
    expect(screen.queryByText('Invalid email')).toBeNull();
    await userEvent.click(document.body);
    expect(await screen.findByText('Invalid email')).toBeVisible();
    await userEvent.clear(email);
    expect(await screen.findByText('Enter email')).toBeVisible();
    await userEvent.type(email, 'ana@zentia.test');
    await waitFor(() => expect(screen.queryByText('Enter email')).toBeNull());
    expect(screen.queryByText('Invalid email')).toBeNull();
    // The untouched password is checked only on submit.
    expect(screen.queryByText('Enter password')).toBeNull();
    await userEvent.click(screen.getByRole('button', { name: 'Sign in' }));
    expect(await screen.findByText('Enter password')).toBeVisible();
    expect(sent).toEqual([]);
  });

  it('Enter in the password field submits; a wrong password shows the service message under it and in a toast, fields kept', async () => {
    const handler = vi.fn();
    const { setUnauthorizedHandler } = await import('../../api');
    setUnauthorizedHandler(handler);
    answer('/auth/login', () => HttpResponse.json({ success: false, data: null, message: 'These credentials do not match our records.' }, { status: 401 }));
    await renderApp('/login');
    await userEvent.type(await screen.findByRole('textbox', { name: 'Email' }), 'ana@zentia.test');
    await userEvent.type(password(), 'wrong-pass{Enter}');
    const message = await screen.findByText('These credentials do not match our records.');
    expect(password()).toHaveAttribute('aria-describedby', message.id);
    expect(toasts).toEqual([{ type: 'error', text1: 'These credentials do not match our records.' }]);
    expect(sent).toEqual([{ path: '/auth/login', body: { email: 'ana@zentia.test', password: 'wrong-pass' } }]);
    expect(field('Email').value).toBe('ana@zentia.test');
    expect(password().value).toBe('wrong-pass');
    expect(useAuthStore.getState().status).toBe('guest');
  });

  it('no connection shows the "no connection" text in the UI language, not the HTTP client\'s English', async () => {
    await i18n.changeLanguage('ru');
    server.use(http.post(api('/auth/login'), () => HttpResponse.error()));
    await renderApp('/login');
    await userEvent.type(await screen.findByRole('textbox', { name: /e-mail/i }), 'ana@zentia.test');
    await userEvent.type(password(), 'some-pass{Enter}');
    await waitFor(() => expect(toasts).toHaveLength(1));
    expect(toasts[0]!.text1).toBe(i18n.t('auth.errors.network'));
    expect(toasts[0]!.text1).not.toMatch(/Network Error/);
  });

  it('a failure without words from the service shows the status line', async () => {
    answer('/auth/login', () => new HttpResponse('<html>oops</html>', { status: 500, headers: { 'Content-Type': 'text/html' } }));
    await renderApp('/login');
    await userEvent.type(await screen.findByRole('textbox', { name: 'Email' }), 'ana@zentia.test');
    await userEvent.type(password(), 'x{Enter}');
    expect(await screen.findByText('Request failed with status code 500')).toBeVisible();
  });

  it('an answer that is not a session falls back to "Login failed"', async () => {
    answer('/auth/login', () => HttpResponse.json({ success: true, data: { access_token: '' } }));
    await renderApp('/login');
    await userEvent.type(await screen.findByRole('textbox', { name: 'Email' }), 'ana@zentia.test');
    await userEvent.type(password(), 'x{Enter}');
    expect(await screen.findByText('Login failed')).toBeVisible();
  });

  it('the button spins while the request runs, and success stores the session and leaves for the home tab', async () => {
    let release!: () => void;
    const held = new Promise<void>((r) => (release = r));
    answer('/auth/login', async () => {
      await held;
      return HttpResponse.json({ success: true, data: session });
    });
    const { router } = await renderApp('/login');
    await userEvent.type(await screen.findByRole('textbox', { name: 'Email' }), 'ana@zentia.test');
    await userEvent.type(password(), 'demo12345{Enter}');
    await waitFor(() => expect(screen.getByRole('button', { name: 'Sign in' })).toHaveAttribute('aria-busy', 'true'));
    expect(screen.getByRole('button', { name: 'Sign in' })).toBeDisabled();
    await act(async () => release());
    await waitFor(() => expect(router.state.location.pathname).toBe('/'));
    expect(useAuthStore.getState()).toMatchObject({ status: 'authenticated', user: session.user });
    expect(window.localStorage.getItem('zentia.secure.zentia.auth.access_token')).toBe('tok');
  });

  it('"Continue with Google" shows the unavailable toast and sends nothing', async () => {
    const logged = vi.spyOn(console, 'error').mockImplementation(() => {});
    await renderApp('/login');
    await userEvent.click(await screen.findByRole('button', { name: 'Continue with Google' }));
    await waitFor(() => expect(toasts).toEqual([{ type: 'error', text1: 'Google sign-in is not available right now' }]));
    expect(sent).toEqual([]);
    expect(logged).toHaveBeenCalledWith('google sign-in failed: GoogleSignInError: Google sign-in is not configured (reason unavailable)');
    expect(screen.getByRole('button', { name: 'Continue with Google' })).toBeEnabled();
  });
});

describe('registration screen', () => {
  const fill = async (name: string, email: string, pass: string) => {
    if (name) await userEvent.type(await screen.findByRole('textbox', { name: 'Your name' }), name);
    if (email) await userEvent.type(field('Email'), email);
    if (pass) await userEvent.type(password(), pass);
  };

  it('shows its fields with labels and hints, Google only, and the notice', async () => {
    await renderApp('/register');
    expect(await screen.findByRole('heading', { name: 'Create account' })).toBeVisible();
    expect(screen.getByText('Start selling tickets in 5 minutes')).toBeVisible();
    expect(screen.getByRole('button', { name: 'Google' })).toBeVisible();
    expect(screen.queryByRole('button', { name: 'Apple' })).toBeNull();
    expect(screen.getByPlaceholderText('Jane Doe')).toHaveAttribute('autocomplete', 'name');
    expect(password()).toHaveAttribute('autocomplete', 'new-password');
    expect(password()).toHaveAttribute('passwordrules', 'minlength: 8;');
    expect(password()).toHaveAttribute('placeholder', 'At least 8 characters');
    expect(screen.getByText('Locale and timezone are detected automatically')).toBeVisible();
    expect(screen.getByRole('link', { name: 'Sign in' })).toHaveAttribute('href', '/login');
  });

  it('a 7-character password shows the minimum of 8 and nothing is sent', async () => {
    await renderApp('/register');
    await fill('Ana', 'ana@zentia.test', '1234567{Enter}');
    expect(await screen.findByText('Minimum 8 characters')).toBeVisible();
    expect(sent).toEqual([]);
  });

  it('a refused registration puts the service message under the field it names and in a toast', async () => {
    answer('/auth/register', () =>
      HttpResponse.json({ success: false, data: null, message: 'The given data was invalid.', errors: { email: ['The email has already been taken.'] } }, { status: 422 }),
    );
    await renderApp('/register');
    await fill(' Ana ', 'demo@zentia.test', '12345678{Enter}');
    // The name goes out trimmed.
    const message = await screen.findByText('The email has already been taken.');
    expect(field('Email')).toHaveAttribute('aria-describedby', message.id);
    expect(toasts).toEqual([{ type: 'error', text1: 'The email has already been taken.' }]);
    expect(sent).toEqual([{ path: '/auth/register', body: { name: 'Ana', email: 'demo@zentia.test', password: '12345678' } }]);
  });

  it('a refusal naming no field of the form goes under the password field', async () => {
    answer('/auth/register', () => HttpResponse.json({ success: false, message: 'Registration is closed.', errors: { invite: ['Closed'] } }));
    await renderApp('/register');
    await fill('Ana', 'new@zentia.test', '12345678{Enter}');
    const message = await screen.findByText('Closed');
    expect(password()).toHaveAttribute('aria-describedby', message.id);
  });
});

describe('password-reset screen', () => {
  it('focuses its e-mail field on arrival', async () => {
    await renderApp('/forgot-password');
    const email = await screen.findByRole('textbox', { name: 'Email' });
    await waitFor(() => expect(email).toHaveFocus());
  });

  it('goes back after a successful request, with the success toast', async () => {
    answer('/auth/forgot-password', () => HttpResponse.json({ success: true, data: null }));
    const { router } = await renderApp('/login');
    await userEvent.click(await screen.findByRole('link', { name: 'Forgot password?' }));
    await userEvent.type(await screen.findByRole('textbox', { name: 'Email' }), 'ana@zentia.test{Enter}');
    await waitFor(() => expect(router.state.location.pathname).toBe('/login'));
    expect(toasts).toEqual([{ type: 'success', text1: 'Link sent', text2: 'Check your inbox' }]);
    expect(sent).toEqual([{ path: '/auth/forgot-password', body: { email: 'ana@zentia.test' } }]);
  });

  it.each<[string, () => Response, string]>([
    ['the service refuses', () => HttpResponse.json({ success: false, message: 'Too many requests.' }, { status: 429 }), 'Too many requests.'],
    ['no connection', () => HttpResponse.error(), 'No connection to server'],
    ['a refusal without words', () => HttpResponse.json({ success: false, message: '' }), 'No connection to server'],
  ])('stays when %s', async (_case, reply, title) => {
    answer('/auth/forgot-password', reply);
    const { router } = await renderApp('/login');
    await userEvent.click(await screen.findByRole('link', { name: 'Forgot password?' }));
    const email = await screen.findByRole('textbox', { name: 'Email' });
    await userEvent.type(email, 'ana@zentia.test');
    fireEvent.submit(email.closest('form')!);
    await waitFor(() => expect(toasts).toEqual([{ type: 'error', text1: title }]));
    expect(router.state.location.pathname).toBe('/forgot-password');
    expect((email as HTMLInputElement).value).toBe('ana@zentia.test');
  });

  it('opened directly, the back arrow leads to sign-in', async () => {
    const { router } = await renderApp('/forgot-password');
    await userEvent.click(await screen.findByRole('button', { name: 'Back' }));
    await waitFor(() => expect(router.state.location.pathname).toBe('/login'));
  });
});
