import { setupServer } from 'msw/node';
import { afterAll, afterEach, beforeAll, beforeEach } from 'vitest';
import { useAuthStore } from '../core/auth';
import { env } from '../core/env';
import { i18n } from '../core/i18n';
import { queryClient } from '../core/query/queryClient';
import { setWindowWidth } from './renderApp';

/**
 * The set-up of a screen test that renders the app for a signed-in organizer: a mock service
 * (its handlers reset and the cache emptied after each test), a stored session with the user's
 * name, the window width and English. Called once at the top of a test file.
 */
export function signedInScreenTests({ userName = 'Ana', width = 1280 }: { userName?: string; width?: number } = {}) {
  const server = setupServer();
  beforeAll(() => server.listen({ onUnhandledRequest: 'bypass' }));
  afterEach(() => {
    server.resetHandlers();
    queryClient.clear();
  });
  afterAll(() => server.close());
  beforeEach(async () => {
    useAuthStore.setState({ status: 'unknown', user: null, organizer: null });
    window.localStorage.setItem('zentia.secure.zentia.auth.access_token', 'tok');
    window.localStorage.setItem('zentia.app.zentia.auth.user', JSON.stringify({ id: 1, name: userName, email: 'ana@zentia.test' }));
    setWindowWidth(width);
    await i18n.changeLanguage('en');
  });
  return { server, api: (path: string) => `${env.apiBaseUrl}${path}` };
}
