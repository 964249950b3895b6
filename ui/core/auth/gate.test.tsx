import { act, screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { renderApp, setWindowWidth } from '../../tooling/renderApp';
import { runUnauthorizedHandler } from '../api/unauthorized';
import { i18n } from '../i18n';
import { queryClient } from '../query/queryClient';
import { useAuthStore } from './authStore';
import { gateRedirect, routeAreaOf } from './gate';

const TOKEN_KEY = 'zentia.secure.zentia.auth.access_token';
const USER_KEY = 'zentia.app.zentia.auth.user';

function signedIn(user: object | null = { id: 1, name: 'Ana Petrović', email: 'ana@zentia.test' }) {
  window.localStorage.setItem(TOKEN_KEY, 'tok');
  if (user) window.localStorage.setItem(USER_KEY, JSON.stringify(user));
}

beforeEach(async () => {
  useAuthStore.setState({ status: 'unknown', user: null, organizer: null });
  setWindowWidth(1280);
  await i18n.changeLanguage('en');
});
afterEach(() => queryClient.clear());

describe('gateRedirect', () => {
  it.each<[Parameters<typeof gateRedirect>[0], Parameters<typeof gateRedirect>[1], string | null]>([
    ['unknown', 'signedIn', null],
    ['unknown', 'signIn', null],
    ['guest', 'signedIn', '/login'],
    ['guest', 'signIn', null],
    ['guest', 'open', null],
    ['authenticated', 'signIn', '/'],
    ['authenticated', 'signedIn', null],
    ['authenticated', 'open', null],
  ])('%s on a %s route goes to %s', (status, area, to) => {
    expect(gateRedirect(status, area)).toBe(to);
  });

  it.each<[string[], boolean, string]>([
    [['__root__', '/(auth)', '/(auth)/login'], false, 'signIn'],
    [['__root__', '/(tabs)', '/(tabs)/events'], false, 'signedIn'],
    [['__root__', '/profile'], false, 'signedIn'],
    [['__root__'], true, 'open'],
    [['__root__', '/(authors)'], false, 'signedIn'],
  ])('route ids %j (not found: %s) are %s', (ids, notFound, area) => {
    expect(routeAreaOf(ids, notFound)).toBe(area);
  });
});

describe('navigation gate', () => {
  it('sends a guest to the sign-in screen', async () => {
    const { router } = await renderApp('/');
    expect(await screen.findByRole('heading', { name: 'Sign in to Zentia' })).toBeInTheDocument();
    expect(router.state.location.pathname).toBe('/login');
    expect(screen.queryByRole('navigation')).not.toBeInTheDocument();
  });

  it.each(['/events', '/profile', '/more'])('sends a guest away from %s', async (path) => {
    const { router } = await renderApp(path);
    await screen.findByRole('heading', { name: 'Sign in to Zentia' });
    expect(router.state.location.pathname).toBe('/login');
  });

  it('sends a stored session from the sign-in screen to the home tab', async () => {
    signedIn();
    const { router } = await renderApp('/login');
    expect(await screen.findByRole('heading', { name: 'Home' })).toBeInTheDocument();
    expect(router.state.location.pathname).toBe('/');
  });

  it('keeps a signed-in user on the route that was open', async () => {
    signedIn();
    const { router } = await renderApp('/analytics');
    expect(await screen.findByRole('heading', { name: 'Analytics' })).toBeInTheDocument();
    expect(router.state.location.pathname).toBe('/analytics');
  });

  it('shows an activity indicator until the session is known', async () => {
    const hydrate = useAuthStore.getState().hydrate;
    useAuthStore.setState({ hydrate: () => new Promise<void>(() => {}) });
    try {
      await renderApp('/');
      expect(screen.getByRole('status', { name: 'Loading...' })).toBeInTheDocument();
      expect(screen.queryByRole('heading')).not.toBeInTheDocument();
    } finally {
      useAuthStore.setState({ hydrate });
    }
  });

  it('returns to the sign-in screen when the session is cleared', async () => {
    signedIn();
    const { router } = await renderApp('/events');
    await screen.findByRole('heading', { name: 'Events' });
    await act(() => useAuthStore.getState().clear());
    await screen.findByRole('heading', { name: 'Sign in to Zentia' });
    expect(router.state.location.pathname).toBe('/login');
  });

  it('signs out through the unauthorized handler it registers, and removes it on unmount', async () => {
    signedIn();
    const { unmount } = await renderApp('/');
    await screen.findByRole('heading', { name: 'Home' });
    await act(() => runUnauthorizedHandler());
    await screen.findByRole('heading', { name: 'Sign in to Zentia' });
    expect(useAuthStore.getState().status).toBe('guest');

    unmount();
    useAuthStore.setState({ status: 'authenticated' });
    await runUnauthorizedHandler();
    expect(useAuthStore.getState().status).toBe('authenticated');
  });

  it('shows the not-found screen for a path that matches no route', async () => {
    signedIn();
    await renderApp('/no/such/page');
    await waitFor(() => expect(document.body.textContent).toMatch(/not found/i));
  });
});

describe('main area layout', () => {
  it.each<[number, 'desktop' | 'compact']>([
    [1024, 'desktop'],
    [1023, 'compact'],
  ])('at %i px it uses the %s layout', async (width, kind) => {
    setWindowWidth(width);
    signedIn();
    const { container } = await renderApp('/');
    await screen.findByRole('heading', { name: 'Home' });
    expect(container.querySelector(`[data-layout="${kind}"]`)).not.toBeNull();
    expect(screen.queryByRole('img', { name: 'Zentia' }) !== null).toBe(kind === 'desktop');
  });

  it('switches between the layouts when the window is resized', async () => {
    signedIn();
    const { container } = await renderApp('/');
    await screen.findByRole('heading', { name: 'Home' });
    act(() => setWindowWidth(900));
    expect(container.querySelector('[data-layout="compact"]')).not.toBeNull();
    act(() => setWindowWidth(1400));
    expect(container.querySelector('[data-layout="desktop"]')).not.toBeNull();
  });

  it('lists the five areas in order in both layouts', async () => {
    signedIn();
    for (const width of [1280, 800]) {
      setWindowWidth(width);
      const { unmount } = await renderApp('/');
      const nav = await screen.findByRole('navigation');
      expect(within(nav).getAllByRole('link').map((a) => [a.textContent, a.getAttribute('href')])).toEqual([
        ['Home', '/'],
        ['Events', '/events'],
        ['Scanner', '/scanner'],
        ['Analytics', '/analytics'],
        ['More', '/more'],
      ]);
      unmount();
    }
  });

  it.each<[string, string]>([
    ['/', 'Home'],
    ['/events', 'Events'],
    ['/scanner', 'Scanner'],
  ])('on %s only the %s link is marked as the current page', async (path, label) => {
    signedIn();
    await renderApp(path);
    const nav = await screen.findByRole('navigation');
    const current = within(nav)
      .getAllByRole('link')
      .filter((a) => a.getAttribute('aria-current') === 'page')
      .map((a) => a.textContent);
    expect(current).toEqual([label]);
  });

  it.each<[string, string]>([
    ['/scanner', 'full'],
    ['/', 'centred'],
    ['/events', 'centred'],
  ])('the content column on %s is %s', async (path, column) => {
    signedIn();
    const { container } = await renderApp(path);
    await screen.findByRole('navigation');
    expect(container.querySelector(`[data-column="${column}"]`)).not.toBeNull();
  });

  it.each<[string, object | null, string, string, string]>([
    ['a named user', { id: 1, name: 'ana petrović', email: 'ana@zentia.test' }, 'AN', 'ana petrović', 'ana@zentia.test'],
    ['a user without a name', { id: 1, email: 'x@zentia.test' }, 'ZE', 'Profile', 'x@zentia.test'],
    ['no stored user', null, 'ZE', 'Profile', ''],
  ])('the profile card for %s', async (_case, user, initials, name, email) => {
    signedIn(user);
    await renderApp('/');
    await screen.findByRole('navigation');
    const card = document.querySelector('a[href="/profile"]') as HTMLElement;
    const texts = Array.from(card.querySelectorAll('span')).map((s) => s.textContent);
    expect(texts).toContain(initials);
    expect(texts).toContain(name);
    expect(texts.slice(-1)[0]).toBe(email);
  });

  it('renders the navigation labels in the UI language', async () => {
    signedIn();
    await i18n.changeLanguage('ru');
    await renderApp('/');
    const nav = await screen.findByRole('navigation');
    expect(within(nav).getAllByRole('link').map((a) => a.textContent)).toEqual(['Главная', 'События', 'Сканер', 'Аналитика', 'Ещё']);
  });
});
