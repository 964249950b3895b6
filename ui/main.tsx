import { createRouter, RouterProvider } from '@tanstack/react-router';
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import './core/styles.css';
// Translations are set up before anything renders.
import { FALLBACK_LANGUAGE, i18n, loadBuiltInTable, startTranslations } from './core/i18n';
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
const render = () =>
  createRoot(root).render(
    <StrictMode>
      <RouterProvider router={router} />
    </StrictMode>,
  );
// The whole English table (the fallback of every text) and the start language's are there
// before the first render, so no key or English text flashes by; if one cannot load, the
// sign-in texts the start-up script carries still show.
void Promise.all([loadBuiltInTable(FALLBACK_LANGUAGE), loadBuiltInTable(i18n.language)]).then(render, render);

// Cached and service tables come after the first paint; the built-in ones are there already.
void startTranslations();
