import { createRouter, RouterProvider } from '@tanstack/react-router';
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import './core/styles.css';
// Translations are set up before anything renders.
import { i18n, loadBuiltInTable, startTranslations } from './core/i18n';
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
// The start language's table is there before the first render, so no English flashes by; if it
// cannot load, the English texts show.
void loadBuiltInTable(i18n.language).then(render, render);

// Cached and service tables come after the first paint; the built-in ones are there already.
void startTranslations();
