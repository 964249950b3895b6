import { QueryClientProvider } from '@tanstack/react-query';
import { act, renderHook, waitFor } from '@testing-library/react';
import { http, HttpResponse } from 'msw';
import { setupServer } from 'msw/node';
import type { ReactNode } from 'react';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { env } from '../../env';
import { createQueryClient } from '../../query/queryClient';
import { toast, type ToastMessage } from '../../toast';
import { useAuthStore } from '../authStore';
import { AppleSignInError, GoogleSignInError } from './errors';
import type * as Providers from './index';

const provider = vi.hoisted(() => ({ google: vi.fn(), apple: vi.fn() }));
vi.mock('./index', async (original) => ({
  ...(await original<typeof Providers>()),
  signInWithGoogle: provider.google,
  signInWithApple: provider.apple,
}));
const { useAppleAuth, useGoogleAuth, providerErrorKey } = await import('./useProviderAuth');

const server = setupServer();
const bodies: unknown[] = [];
let toasts: ToastMessage[];
beforeAll(() => server.listen({ onUnhandledRequest: 'error' }));
afterAll(() => server.close());
beforeEach(() => {
  toasts = [];
  bodies.length = 0;
  vi.spyOn(toast, 'show').mockImplementation((m) => void toasts.push(m));
  vi.spyOn(console, 'error').mockImplementation(() => {});
  useAuthStore.setState({ status: 'guest', user: null, organizer: null });
  server.use(
    http.post(`${env.apiBaseUrl}/auth/oauth/:provider`, async ({ request }) => {
      bodies.push(await request.json());
      return HttpResponse.json({ success: true, data: { access_token: 't', expires_in: 60, user: { id: 1, name: 'Ana' }, organizer: null } });
    }),
  );
});
afterEach(() => server.resetHandlers());

const wrapper = ({ children }: { children: ReactNode }) => <QueryClientProvider client={createQueryClient()}>{children}</QueryClientProvider>;

describe('provider buttons', () => {
  it('a second press while the first runs is ignored; the result signs in once', async () => {
    let hand!: (v: unknown) => void;
    provider.apple.mockReturnValue(new Promise((r) => (hand = r)));
    const { result } = renderHook(() => useAppleAuth(), { wrapper });
    act(() => void result.current.signIn());
    act(() => void result.current.signIn());
    expect(result.current.isPending).toBe(true);
    await act(async () => hand({ idToken: 'apple-tok', name: 'Ana', authorizationCode: 'c' }));
    await waitFor(() => expect(useAuthStore.getState().status).toBe('authenticated'));
    expect(provider.apple).toHaveBeenCalledTimes(1);
    expect(bodies).toEqual([expect.objectContaining({ id_token: 'apple-tok', name: 'Ana', apple_authorization_code: 'c', locale: 'en' })]);
    await waitFor(() => expect(result.current.isPending).toBe(false));
  });

  it('a cancel ends quietly', async () => {
    provider.google.mockResolvedValue(null);
    const { result } = renderHook(() => useGoogleAuth(), { wrapper });
    await act(() => result.current.signIn());
    expect(toasts).toEqual([]);
    expect(bodies).toEqual([]);
    expect(result.current.isPending).toBe(false);
  });

  it.each<[string, unknown, string]>([
    ['unavailable', new GoogleSignInError('unavailable', 'Google sign-in is not configured'), 'Google sign-in is not available right now'],
    ['Play Services', new GoogleSignInError('playServices', 'x'), 'Google Play Services required'],
    ['failed', new AppleSignInError('failed', 'Apple sign-in timed out'), 'Sign in failed. Please try again'],
    ['anything else', new Error('boom'), 'Sign in failed. Please try again'],
  ])('a raised error (%s) shows its toast and frees the button', async (_case, error, title) => {
    provider.google.mockRejectedValue(error);
    const { result } = renderHook(() => useGoogleAuth(), { wrapper });
    await act(() => result.current.signIn());
    expect(toasts).toEqual([{ type: 'error', text1: title }]);
    expect(result.current.isPending).toBe(false);
    expect(providerErrorKey(error)).toMatch(/^auth\.errors\./);
  });
});
