import { describe, expect, it } from 'vitest';
import { appRouter as routerAt } from '../../tooling/renderApp';
import type { SessionStatus } from './authStore';
import { prepareStartRoute, startRedirect } from './startRoute';

describe('the start route', () => {
  // The real route tree: a wrong area here would paint the wrong screen first, or flash one.
  it.each<[SessionStatus, string, string | null]>([
    ['guest', '/', '/login'],
    ['guest', '/events/e-1/edit', '/login'],
    ['guest', '/login', null],
    ['guest', '/register?ref=x', null],
    ['guest', '/no/such/page', null],
    ['authenticated', '/login', '/'],
    ['authenticated', '/forgot-password', '/'],
    ['authenticated', '/analytics', null],
    ['authenticated', '/no/such/page', null],
    ['unknown', '/', null],
    ['unknown', '/login', null],
  ])('a %s session at %s goes to %s', (status, path, to) => {
    expect(startRedirect(status, routerAt(path))).toBe(to);
  });

  it('replaces the address before the first render, so the router starts on the screen the gate allows', async () => {
    const router = routerAt('/events');
    await prepareStartRoute('guest', router);
    expect(router.history.location.pathname).toBe('/login');
    expect(router.history.length).toBe(1);
  });

  it('leaves the address of an allowed route as it is', async () => {
    const router = routerAt('/analytics?period=week');
    await prepareStartRoute('authenticated', router);
    expect(router.history.location.pathname).toBe('/analytics');
    expect(router.history.location.search).toBe('?period=week');
  });

});
