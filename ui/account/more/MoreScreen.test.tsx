import { screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { describe, expect, it } from 'vitest';
import { useAuthStore } from '../../core/auth';
import { queryClient } from '../../core/query/queryClient';
import { renderApp } from '../../tooling/renderApp';
import { signedInScreenTests } from '../../tooling/signedInTests';

const { server, api } = signedInScreenTests({ userName: 'Ana Marić' });
const ok = (data: unknown) => HttpResponse.json({ success: true, data });
const me = (deletion: string | null) =>
  ok({ user: { id: 1, name: 'Ana Marić', email: 'ana@zentia.test', deletion_requested_at: deletion }, organizer: { id: 7 } });

describe('More tab', { timeout: 20_000 }, () => {
  it('shows the badges capped at 99+, no badge for zero, and the deletion banner', async () => {
    server.use(
      http.get(api('/auth/me'), () => me('2026-12-01T10:00:00Z')),
      http.get(api('/reviews/stats'), () => ok({ pending: 0, total: 3 })),
      http.get(api('/support/unread-count'), () => ok({ unread_count: 150 })),
    );
    await renderApp('/more');
    expect(await screen.findByTestId('more-badge-support')).toHaveTextContent('99+');
    expect(screen.queryByTestId('more-badge-reviews')).toBeNull();
    expect(await screen.findByText('Account deletion scheduled')).toBeInTheDocument();
    expect(screen.getByRole('link', { name: /Account deletion scheduled/ })).toHaveAttribute('href', '/settings/delete-account');
  });

  it('shows no badge while the counts are not available', async () => {
    server.use(
      http.get(api('/auth/me'), () => me(null)),
      http.get(api('/reviews/stats'), () => HttpResponse.json({ success: false, message: 'Not found.' }, { status: 404 })),
      http.get(api('/support/unread-count'), () => HttpResponse.json({ success: false, message: 'Not found.' }, { status: 404 })),
    );
    await renderApp('/more');
    expect(await screen.findByTestId('more-profile-name')).toHaveTextContent('Ana Marić');
    expect(screen.queryByTestId('more-badge-support')).toBeNull();
    expect(screen.queryByText('Account deletion scheduled')).toBeNull();
  });

  it('signs out without calling the service and empties the cache', async () => {
    const calls: string[] = [];
    server.use(
      http.get(api('/auth/me'), () => me(null)),
      http.post(api('/auth/logout'), () => {
        calls.push('logout');
        return ok(null);
      }),
    );
    await renderApp('/more');
    await screen.findByTestId('more-profile-name');
    await waitFor(() => expect(queryClient.getQueryData(['auth', 'me'])).toBeDefined());
    await userEvent.click(screen.getByRole('button', { name: 'Sign out' }));
    await waitFor(() => expect(useAuthStore.getState().status).toBe('guest'));
    expect(queryClient.getQueryData(['auth', 'me'])).toBeUndefined();
    expect(window.localStorage.getItem('zentia.secure.zentia.auth.access_token')).toBeNull();
    expect(await screen.findByRole('textbox', { name: 'Email' })).toBeInTheDocument();
    expect(calls).toEqual([]);
  });
});
