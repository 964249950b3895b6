// Apple sign-in inside the desktop Host: the provider's page opens in the system browser and
// answers through a deep link of the app's own scheme.
import { awaitDeepLink, DEEP_LINK_TIMEOUT } from '../../desktop/awaitDeepLink';
import { loadClient } from '../../desktop/loader';
import { openInSystemBrowser } from '../../desktop/openInSystemBrowser';
import { AppleSignInError, nonBlank, randomState, type ProviderResult } from './errors';

export const APPLE_DEEP_LINK = 'zentia://auth/apple';
export const APPLE_WAIT_MS = 300_000;

const CANCELLED = new Set(['cancelled', 'popup_closed_by_user']);

/** The address of the desktop sign-in page for one attempt. */
export function appleHostPageUrl(authUrl: string, state: string): string {
  return `${authUrl.replace(/\/+$/, '')}/apple.html?state=${encodeURIComponent(state)}`;
}

/**
 * Reads the sign-in page's answer. Null when the person cancelled; the state must be the one
 * this attempt sent, so an answer meant for another attempt (or forged) is refused.
 */
export function readAppleDeepLink(link: string, expectedState: string): ProviderResult | null {
  let params: URLSearchParams;
  try {
    params = new URL(link).searchParams;
  } catch {
    throw new AppleSignInError('failed', 'Apple callback is not a valid address');
  }
  const error = params.get('error');
  if (error !== null) {
    if (CANCELLED.has(error)) return null;
    throw new AppleSignInError('failed', error, error);
  }
  if (params.get('state') !== expectedState) throw new AppleSignInError('failed', 'State mismatch in Apple callback');
  const idToken = params.get('id_token');
  if (!idToken) throw new AppleSignInError('failed', 'Apple did not return an identityToken');
  return { idToken, name: nonBlank(params.get('name')), authorizationCode: params.get('code') };
}

export interface AppleHostOptions {
  limitMs?: number;
  state?: string;
}

export async function signInWithAppleInHost(authUrl: string, opts: AppleHostOptions = {}): Promise<ProviderResult | null> {
  const state = opts.state ?? randomState();
  // Listen first, so an answer that comes back quickly is not missed. The wait gives no sign
  // once it listens; with both clients loaded its listen request goes out within the current
  // task, and the bridge hands requests to the Host in order, ahead of the open below.
  try {
    await Promise.all([loadClient('deepLink'), loadClient('opener')]);
  } catch (error) {
    throw new AppleSignInError('failed', error instanceof Error ? error.message : String(error));
  }
  let failedToListen = false;
  const wait = awaitDeepLink((url) => url.startsWith(APPLE_DEEP_LINK), opts.limitMs ?? APPLE_WAIT_MS);
  // Handled at once: the wait may fail before this function gets to await it.
  wait.catch(() => (failedToListen = true));
  await new Promise((r) => setTimeout(r, 0));
  // A wait that already failed would never see the answer; the page is not opened for nothing.
  if (!failedToListen) {
    try {
      await openInSystemBrowser(appleHostPageUrl(authUrl, state));
    } catch (error) {
      // The wait cannot be stopped early; it ends quietly with its time limit.
      throw new AppleSignInError('failed', error instanceof Error ? error.message : String(error));
    }
  }
  let link: string;
  try {
    link = await wait;
  } catch (error) {
    const message = error instanceof Error ? error.message : String(error);
    throw new AppleSignInError('failed', message === DEEP_LINK_TIMEOUT ? 'Apple sign-in timed out' : message);
  }
  return readAppleDeepLink(link, state);
}
