import { createMemoryHistory, createRouter, RouterProvider } from '@tanstack/react-router';
import { act, render } from '@testing-library/react';
import '../core/i18n';
import { queryClient } from '../core/query';
import { routeTree } from '../routeTree.gen';

/** Sets the window size the layout hooks read and tells them about it. */
export function setWindowWidth(width: number, height = 800): void {
  Object.defineProperty(window, 'innerWidth', { configurable: true, value: width });
  Object.defineProperty(window, 'innerHeight', { configurable: true, value: height });
  window.dispatchEvent(new Event('resize'));
}

/** The app's router over the whole route tree, at `path`, not rendered. */
export function appRouter(path: string) {
  return createRouter({
    routeTree,
    history: createMemoryHistory({ initialEntries: [path] }),
    context: { queryClient },
  });
}

/** Renders the whole app, route tree and gate included, starting at `path`. */
export async function renderApp(path: string) {
  const router = appRouter(path);
  let view!: ReturnType<typeof render>;
  await act(async () => {
    view = render(<RouterProvider router={router} />);
  });
  return { router, ...view };
}
