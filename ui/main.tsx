import { createRouter, RouterProvider } from '@tanstack/react-router';
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import './core/styles.css';
import { prepareStartRoute, useAuthStore } from './core/auth';
import { SIGN_IN_PATH } from './core/auth/gate';
import { discardPrerendered, PRERENDERED_ATTRIBUTE, prepareTakeOver } from './core/auth/prerendered';
// Translations are set up before anything renders.
import { FALLBACK_LANGUAGE, i18n, loadBuiltInTable, startTranslations } from './core/i18n';
import { reportStartLanguage } from './core/i18n/startLanguageReport';
import { queryClient } from './core/query';
import { routeTree } from './routeTree.gen';

const router = createRouter({ routeTree, context: { queryClient } });

declare module '@tanstack/react-router' {
  interface Register {
    router: typeof router;
  }
}

const root = document.getElementById('root');
if (!root) throw new Error('the page has no #root element');
// A guest's page may come with the sign-in screen already drawn by the build (the Host serves it
// when it knows no session is stored). It stays on view until the live screen replaces it, unless
// the live page is not going to draw that same screen.
const keepsPrerendered = (page: HTMLElement) =>
  page.hasAttribute(PRERENDERED_ATTRIBUTE) &&
  useAuthStore.getState().status === 'guest' &&
  router.history.location.pathname === SIGN_IN_PATH &&
  i18n.language === document.documentElement.lang;
const liveContainer = (page: HTMLElement) => {
  if (keepsPrerendered(page)) return prepareTakeOver(page) ?? page;
  if (page.hasAttribute(PRERENDERED_ATTRIBUTE)) discardPrerendered(page);
  return page;
};
const render = () =>
  createRoot(liveContainer(root)).render(
    <StrictMode>
      <RouterProvider router={router} />
    </StrictMode>,
  );
// The session is read while the tables load, and the first route is settled for it: the first
// render draws the sign-in screen or the home tab, not a spinner, and a guest's start never
// loads the home tab's code. If the read fails the gate shows the spinner and reads again.
const startRoute = useAuthStore
  .getState()
  .hydrate()
  .then(() => prepareStartRoute(useAuthStore.getState().status, router));
// The whole English table (the fallback of every text) and the start language's are there
// before the first render, so no key or English text flashes by; if one cannot load, the
// sign-in texts the start-up script carries still show.
void Promise.all([loadBuiltInTable(FALLBACK_LANGUAGE), loadBuiltInTable(i18n.language), startRoute])
  .then(render, render)
  // Keeps the Host's copy in step (a first start, a profile from before it was kept). Only the
  // next start needs it, so it waits until the first screen's reads and paints are out of the way.
  .then(() => requestIdleCallback(() => void reportStartLanguage(), { timeout: 10_000 }));

// Cached and service tables come after the first paint; the built-in ones are there already.
void startTranslations();
