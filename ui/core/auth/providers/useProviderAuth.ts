import { useCallback, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { logError } from '../../logError';
import { toast } from '../../toast';
import type { OAuthProvider } from '../authApi';
import { useOAuthMutation, type SignInErrorCallback } from '../authMutations';
import { isProviderError, signInWithApple, signInWithGoogle, type ProviderResult } from './index';

const REASON_KEYS: Record<string, string> = {
  unavailable: 'auth.errors.oauthUnavailable',
  playServices: 'auth.errors.playServices',
};

/** The toast title key for a provider step that raised. */
export function providerErrorKey(error: unknown): string {
  return (isProviderError(error) && REASON_KEYS[error.reason]) || 'auth.errors.oauthFailed';
}

function useProviderAuth(provider: OAuthProvider, run: () => Promise<ProviderResult | null>, onError?: SignInErrorCallback) {
  const { t } = useTranslation();
  const oauth = useOAuthMutation(provider, onError);
  const [busy, setBusy] = useState(false);
  // A ref as well as state: two presses within one render must not both start.
  const running = useRef(false);

  const signIn = useCallback(async () => {
    if (running.current || oauth.isPending) return;
    running.current = true;
    setBusy(true);
    try {
      const result = await run();
      if (result) oauth.mutate({ idToken: result.idToken, name: result.name, authorizationCode: result.authorizationCode });
    } catch (error) {
      logError(`${provider} sign-in failed`, error);
      toast.show({ type: 'error', text1: t(providerErrorKey(error)) });
    } finally {
      running.current = false;
      setBusy(false);
    }
  }, [oauth, provider, run, t]);

  return { signIn, isPending: busy || oauth.isPending };
}

const google = () => signInWithGoogle();
const apple = () => signInWithApple();

export function useGoogleAuth(onError?: SignInErrorCallback) {
  return useProviderAuth('google', google, onError);
}

export function useAppleAuth(onError?: SignInErrorCallback) {
  return useProviderAuth('apple', apple, onError);
}
