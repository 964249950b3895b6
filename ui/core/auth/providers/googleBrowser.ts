// Google sign-in in a plain browser: an OpenID Connect authorization request in a pop-up that
// comes back to this page with an identity token in the address fragment.
import { GoogleSignInError, nonBlank, randomState, type ProviderResult } from './errors';

export const GOOGLE_DISCOVERY_URL = 'https://accounts.google.com/.well-known/openid-configuration';
const POLL_MS = 250;

/** The page's own address as the redirect, with "localhost" in place of a loopback number. */
export function googleRedirectUri(loc: Pick<Location, 'protocol' | 'hostname' | 'port' | 'pathname'> = window.location): string {
  const host = loc.hostname === '127.0.0.1' || loc.hostname === '[::1]' ? 'localhost' : loc.hostname;
  return `${loc.protocol}//${host}${loc.port ? `:${loc.port}` : ''}${loc.pathname}`;
}

export function googleAuthorizationUrl(endpoint: string, clientId: string, redirectUri: string, state: string, nonce: string): string {
  const q = new URLSearchParams({
    client_id: clientId,
    redirect_uri: redirectUri,
    response_type: 'id_token',
    scope: 'openid profile email',
    state,
    nonce,
    prompt: 'select_account',
  });
  return `${endpoint}?${q.toString()}`;
}

/** Reads the fragment the pop-up came back with; null when the person cancelled. */
export function readGoogleRedirect(fragment: string, expectedState: string): ProviderResult | null {
  const params = new URLSearchParams(fragment.replace(/^#/, ''));
  const error = params.get('error');
  if (error === 'access_denied' || error === 'user_cancelled') return null;
  if (error) throw new GoogleSignInError('failed', error, error);
  if (params.get('state') !== expectedState) throw new GoogleSignInError('failed', 'State mismatch in Google callback');
  const idToken = params.get('id_token');
  if (!idToken) throw new GoogleSignInError('failed', 'Google did not return an identity token');
  return { idToken, name: nonBlank(params.get('name')) };
}

async function authorizationEndpoint(): Promise<string> {
  const answer = await fetch(GOOGLE_DISCOVERY_URL);
  if (!answer.ok) throw new GoogleSignInError('failed', `Google discovery answered ${answer.status}`);
  const doc = (await answer.json()) as { authorization_endpoint?: unknown };
  if (typeof doc.authorization_endpoint !== 'string' || !doc.authorization_endpoint.startsWith('https://'))
    throw new GoogleSignInError('failed', 'Google discovery has no authorization endpoint');
  return doc.authorization_endpoint;
}

/** Waits until the pop-up is back on this origin (its fragment is then readable) or closed. */
function waitForReturn(popup: Window): Promise<string | null> {
  return new Promise((resolve) => {
    const timer = setInterval(() => {
      if (popup.closed) {
        clearInterval(timer);
        resolve(null);
        return;
      }
      try {
        if (popup.location.origin === window.location.origin) {
          const fragment = popup.location.hash;
          clearInterval(timer);
          popup.close();
          resolve(fragment);
        }
      } catch {
        // Still on the provider's origin.
      }
    }, POLL_MS);
  });
}

export async function signInWithGoogleInBrowser(clientId: string): Promise<ProviderResult | null> {
  // Opened before anything is awaited, so the browser counts it as the press's own window.
  const popup = window.open('about:blank', 'zentia-google-sign-in', 'popup,width=500,height=640');
  if (!popup) throw new GoogleSignInError('failed', 'The sign-in window was blocked');
  try {
    const state = randomState();
    popup.location.href = googleAuthorizationUrl(await authorizationEndpoint(), clientId, googleRedirectUri(), state, randomState());
    const fragment = await waitForReturn(popup);
    return fragment === null ? null : readGoogleRedirect(fragment, state);
  } catch (error) {
    popup.close();
    if (error instanceof GoogleSignInError) throw error;
    throw new GoogleSignInError('failed', error instanceof Error ? error.message : String(error));
  }
}
