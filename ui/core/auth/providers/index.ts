import { env } from '../../env';
import { isDesktopHost } from '../../desktop/isDesktopHost';
import { signInWithAppleInBrowser } from './appleBrowser';
import { signInWithAppleInHost } from './appleHost';
import { AppleSignInError, GoogleSignInError, type ProviderResult } from './errors';
import { signInWithGoogleInBrowser } from './googleBrowser';

export { AppleSignInError, GoogleSignInError, isProviderError, type AnyProviderError, type ProviderResult } from './errors';

/** Which settings a provider reads; the build's `env` unless a test gives its own. */
export type ProviderSettings = Pick<typeof env, 'googleWebClientId' | 'appleServicesId' | 'appleScriptIntegrity' | 'appleRedirectUri' | 'desktopAuthUrl'>;

export function isGoogleSignInConfigured(s: ProviderSettings = env): boolean {
  return Boolean(s.googleWebClientId);
}

export async function signInWithGoogle(s: ProviderSettings = env): Promise<ProviderResult | null> {
  if (!s.googleWebClientId) throw new GoogleSignInError('unavailable', 'Google sign-in is not configured');
  return signInWithGoogleInBrowser(s.googleWebClientId);
}

/** Inside the Host Apple answers through the system browser; in a browser through its pop-up. */
export function isAppleSignInEnabled(s: ProviderSettings = env): boolean {
  return Boolean(isDesktopHost() ? s.desktopAuthUrl : s.appleServicesId && s.appleScriptIntegrity);
}

export async function signInWithApple(s: ProviderSettings = env): Promise<ProviderResult | null> {
  if (isDesktopHost()) {
    if (!s.desktopAuthUrl) throw new AppleSignInError('unavailable', 'Apple sign-in is not configured');
    return signInWithAppleInHost(s.desktopAuthUrl);
  }
  if (!s.appleServicesId || !s.appleScriptIntegrity) throw new AppleSignInError('unavailable', 'Apple sign-in is not configured');
  return signInWithAppleInBrowser(s.appleServicesId, s.appleRedirectUri, s.appleScriptIntegrity);
}

/** Signing out of Google leaves nothing to do: no provider session is kept. */
export async function signOutOfGoogle(): Promise<void> {}
