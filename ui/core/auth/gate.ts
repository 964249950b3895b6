import type { SessionStatus } from './authStore';

/** Where a route belongs: the sign-in screens, the signed-in app, or neither (not found). */
export type RouteArea = 'signIn' | 'signedIn' | 'open';

/** The route id prefix of the sign-in screens' group. */
export const SIGN_IN_GROUP = '/(auth)';
export const SIGN_IN_PATH = '/login';
export const HOME_PATH = '/';

// The router marks the match that shows its not-found screen with an internal flag.
export function isNotFoundMatch(match: { status: string }): boolean {
  return match.status === 'notFound' || (match as { _notFound?: boolean })._notFound === true;
}

export function routeAreaOf(routeIds: readonly string[], notFound: boolean): RouteArea {
  if (routeIds.some((id) => id === SIGN_IN_GROUP || id.startsWith(SIGN_IN_GROUP + '/'))) return 'signIn';
  if (notFound) return 'open';
  return 'signedIn';
}

/**
 * Where the gate sends the user: a guest never sees a signed-in screen and a signed-in user
 * never sees the sign-in screens. Null keeps the route.
 */
export function gateRedirect(status: SessionStatus, area: RouteArea): string | null {
  if (status === 'guest' && area === 'signedIn') return SIGN_IN_PATH;
  if (status === 'authenticated' && area === 'signIn') return HOME_PATH;
  return null;
}
