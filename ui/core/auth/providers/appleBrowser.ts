// Apple sign-in in a plain browser, through Apple's own sign-in script in pop-up mode.
import { AppleSignInError, nonBlank, type ProviderResult } from './errors';

export const APPLE_SCRIPT_ID = 'apple-auth-script';
export const APPLE_SCRIPT_URL = 'https://appleid.cdn-apple.com/appleauth/static/jsapi/appleid/1/en_US/appleid.auth.js';

interface AppleAnswer {
  authorization?: { id_token?: string; code?: string };
  user?: { name?: { firstName?: string; lastName?: string } };
}
interface AppleAuth {
  init(config: Record<string, unknown>): void;
  signIn(): Promise<AppleAnswer>;
}
type AppleWindow = Window & { AppleID?: { auth: AppleAuth } };

const CLOSED_BY_PERSON = new Set(['popup_closed_by_user', 'user_cancelled_authorize']);

let loading: Promise<void> | null = null;

/**
 * Loads the script once; a second call waits for the same load, a failed load may be retried.
 * The browser refuses to run it unless it matches the pinned integrity hash.
 */
export function loadAppleScript(integrity: string, doc: Document = document): Promise<void> {
  if ((window as AppleWindow).AppleID) return Promise.resolve();
  if (loading) return loading;
  loading = new Promise<void>((resolve, reject) => {
    const script = doc.createElement('script');
    script.id = APPLE_SCRIPT_ID;
    script.src = APPLE_SCRIPT_URL;
    script.integrity = integrity;
    script.async = true;
    script.crossOrigin = 'anonymous';
    script.referrerPolicy = 'no-referrer';
    script.onload = () => resolve();
    script.onerror = () => {
      script.remove();
      loading = null;
      reject(new AppleSignInError('failed', 'Failed to load Apple SDK'));
    };
    doc.head.appendChild(script);
  });
  return loading;
}

export function appleBrowserRedirect(configured: string | null, loc: Pick<Location, 'origin' | 'pathname'> = window.location): string {
  return configured ?? loc.origin + loc.pathname;
}

export function readAppleAnswer(answer: AppleAnswer): ProviderResult {
  const idToken = answer.authorization?.id_token;
  if (!idToken) throw new AppleSignInError('failed', 'Apple did not return an identityToken');
  const n = answer.user?.name;
  const name = nonBlank([n?.firstName?.trim(), n?.lastName?.trim()].filter(Boolean).join(' '));
  return { idToken, name, authorizationCode: answer.authorization?.code ?? null };
}

function errorCode(error: unknown): string | undefined {
  if (typeof error !== 'object' || error === null) return undefined;
  const code: unknown = (error as { error?: unknown }).error;
  return typeof code === 'string' ? code : undefined;
}

export async function signInWithAppleInBrowser(
  servicesId: string,
  redirectUri: string | null,
  integrity: string,
): Promise<ProviderResult | null> {
  await loadAppleScript(integrity);
  const auth = (window as AppleWindow).AppleID?.auth;
  if (!auth) throw new AppleSignInError('failed', 'Failed to load Apple SDK');
  auth.init({ clientId: servicesId, scope: 'name email', redirectURI: appleBrowserRedirect(redirectUri), usePopup: true });
  let answer: AppleAnswer;
  try {
    answer = await auth.signIn();
  } catch (error) {
    const code = errorCode(error);
    if (code && CLOSED_BY_PERSON.has(code)) return null;
    throw new AppleSignInError('failed', code ?? (error instanceof Error ? error.message : 'Apple sign-in failed'), code);
  }
  return readAppleAnswer(answer);
}

/** For tests: forget a finished load. */
export function resetAppleScriptForTests(): void {
  loading = null;
}
