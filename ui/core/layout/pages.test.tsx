import { fireEvent, screen, waitFor } from '@testing-library/react';
import { http, HttpResponse } from 'msw';
import { setupServer } from 'msw/node';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { renderApp, setWindowWidth } from '../../tooling/renderApp';
import { useAuthStore } from '../auth/authStore';
import { env } from '../env';
import { i18n } from '../i18n';
import { queryClient } from '../query/queryClient';

const server = setupServer();
beforeAll(() => server.listen({ onUnhandledRequest: 'bypass' }));
afterEach(() => {
  server.resetHandlers();
  queryClient.clear();
});
afterAll(() => server.close());

function signIn() {
  window.localStorage.setItem('zentia.secure.zentia.auth.access_token', 'tok');
  window.localStorage.setItem('zentia.app.zentia.auth.user', JSON.stringify({ id: 1, name: 'Ana Petrović', email: 'ana@zentia.test' }));
}

beforeEach(async () => {
  useAuthStore.setState({ status: 'unknown', user: null, organizer: null });
  setWindowWidth(1280);
  await i18n.changeLanguage('en');
});

/** Neither the sidebar nor the tab bar: no navigation landmark at all. */
const expectNoMainNavigation = () => expect(screen.queryByRole('navigation')).toBeNull();

describe('full pages', () => {
  it.each([1280, 960])('at %i px the profile is a page of its own whose arrow leads home when it was opened directly', async (width) => {
    setWindowWidth(width);
    signIn();
    const { router } = await renderApp('/profile');
    expect(await screen.findByRole('heading', { name: 'Profile', level: 1 })).toBeInTheDocument();
    expect(screen.getByText('Guests see this information on your event pages.')).toBeInTheDocument();
    expectNoMainNavigation();
    fireEvent.click(screen.getByRole('button', { name: 'Back' }));
    await waitFor(() => expect(router.state.location.pathname).toBe('/'));
    expect(await screen.findByRole('navigation')).toBeInTheDocument();
  });

  it('the profile opened from the sidebar goes back to the area it was opened from', async () => {
    signIn();
    const { router } = await renderApp('/analytics');
    await screen.findByRole('heading', { name: 'Analytics' });
    fireEvent.click(document.querySelector('a[href="/profile"]')!);
    await screen.findByRole('heading', { name: 'Profile', level: 1 });
    fireEvent.click(screen.getByRole('button', { name: 'Back' }));
    await waitFor(() => expect(router.state.location.pathname).toBe('/analytics'));
  });

  it.each<[string, string, string]>([
    ['an event opened directly', '/events/e1', '/events'],
    ['the creation form opened directly', '/events/create', '/events'],
    ['the created page', '/events/created/e1?eventName=Gala', '/events'],
  ])('%s is a page of its own whose arrow leads to the events tab', async (_case, path, back) => {
    signIn();
    server.use(
      http.get(`${env.apiBaseUrl}/events/e1`, () => HttpResponse.json({ success: true, data: { uuid: 'e1', name: 'Gala', organizer_publish_status: true } })),
      http.get(`${env.apiBaseUrl}/events/e1/ticket-categories`, () => HttpResponse.json({ success: true, data: [] })),
    );
    const { router } = await renderApp(path);
    await screen.findByRole('button', { name: 'Back' });
    expect(screen.getAllByRole('heading', { level: 1 })).toHaveLength(1);
    expectNoMainNavigation();
    fireEvent.click(screen.getByRole('button', { name: 'Back' }));
    await waitFor(() => expect(router.state.location.pathname).toBe(back));
    expect(await screen.findByRole('navigation')).toBeInTheDocument();
  });
});

describe('not-found screen', () => {
  it.each<[string, string, string, string]>([
    ['en', 'Page not found', 'There is nothing at this address', 'Back to Home'],
    ['ru', 'Страница не найдена', 'По этому адресу ничего нет', 'На главную'],
    ['sr', 'Stranica nije pronađena', 'Na ovoj adresi nema ničega', 'Na početnu'],
  ])('in %s it names the page, says why, and its button leads to the home tab', async (language, title, text, button) => {
    signIn();
    await i18n.changeLanguage(language);
    const { router } = await renderApp('/no/such/page');
    expect(await screen.findByRole('heading', { name: title, level: 1 })).toBeInTheDocument();
    expect(screen.getByText(new RegExp(text))).toBeInTheDocument();
    expectNoMainNavigation();
    fireEvent.click(screen.getByRole('link', { name: button }));
    await waitFor(() => expect(router.state.location.pathname).toBe('/'));
    expect(await screen.findByRole('navigation')).toBeInTheDocument();
  });

  it('shows to a guest as well, whose way home passes the sign-in screen', async () => {
    const { router } = await renderApp('/no/such/page');
    fireEvent.click(await screen.findByRole('link', { name: 'Back to Home' }));
    await waitFor(() => expect(router.state.location.pathname).toBe('/login'));
  });
});
