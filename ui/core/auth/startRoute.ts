import type { AnyRouter } from '@tanstack/react-router';
import type { SessionStatus } from './authStore';
import { gateRedirect, isNotFoundMatch, routeAreaOf } from './gate';

/**
 * Where the gate will send this session from the address the page is at, worked out before the
 * first render (null: the address stays).
 */
export function startRedirect(status: SessionStatus, router: AnyRouter): string | null {
  const { pathname, search } = router.history.location;
  const matches = router.matchRoutes(pathname, router.options.parseSearch(search));
  const area = routeAreaOf(
    matches.map((m) => m.routeId as string),
    matches.length <= 1 || matches.some(isNotFoundMatch),
  );
  return gateRedirect(status, area);
}

/**
 * Settles the first route for the known session before the first render: the gate's redirect,
 * if any, replaces the address, and the code of the routes on it loads. A guest's start thus
 * never loads the home tab's code, and the first render draws the screen instead of a spinner.
 */
export async function prepareStartRoute(status: SessionStatus, router: AnyRouter): Promise<void> {
  const to = startRedirect(status, router);
  // The router reads its history when it first loads, so the replaced address is where it starts.
  if (to) router.history.replace(to);
  const [matchedRoutes] = router.getMatchedRoutes(router.history.location.pathname);
  await Promise.all(matchedRoutes.map((route) => router.loadRouteChunk(route)));
}
