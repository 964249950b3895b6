import { useMutation } from '@tanstack/react-query';
import { useTranslation } from 'react-i18next';
import { signInErrorText, fieldErrorsOf, type FieldErrors } from '../api';
import { currentLanguage } from '../i18n';
import { toast } from '../toast';
import { authApi, type OAuthBody, type OAuthProvider } from './authApi';
import { useAuthStore } from './authStore';

/**
 * Receives the text of a failed sign-in, and the service's messages per field when it named
 * any, so the screen can show them under the fields as well as in the toast.
 */
export type SignInErrorCallback = (text: string, fields?: FieldErrors) => void;

// Fixed English texts: they stand in when the failure carries no words of its own.
export const LOGIN_FAILED = 'Login failed';
export const REGISTER_FAILED = 'Register failed';
export const OAUTH_FAILED = 'OAuth failed';

function reportFailure(error: unknown, fallback: string, noConnection: string, onError?: SignInErrorCallback) {
  const text = signInErrorText(error, fallback, noConnection);
  onError?.(text, fieldErrorsOf(error));
  toast.show({ type: 'error', text1: text });
}

// The gate leaves the sign-in area once the session is stored; nothing navigates here.
const storeSession = useAuthStore.getState;

export function useLoginMutation(onError?: SignInErrorCallback) {
  const { t } = useTranslation();
  return useMutation({
    mutationFn: authApi.login,
    onSuccess: (s) => storeSession().setSession(s),
    onError: (e) => reportFailure(e, LOGIN_FAILED, t('auth.errors.network'), onError),
  });
}

export function useRegisterMutation(onError?: SignInErrorCallback) {
  const { t } = useTranslation();
  return useMutation({
    mutationFn: authApi.register,
    onSuccess: (s) => storeSession().setSession(s),
    onError: (e) => reportFailure(e, REGISTER_FAILED, t('auth.errors.network'), onError),
  });
}

/** What a provider handed back, before the UI's language and time zone are added. */
export interface ProviderCredential {
  idToken: string;
  name?: string | null;
  authorizationCode?: string | null;
}

function systemTimeZone(): string | undefined {
  try {
    return Intl.DateTimeFormat().resolvedOptions().timeZone || undefined;
  } catch {
    return undefined;
  }
}

export function oauthBody(provider: OAuthProvider, c: ProviderCredential, locale: string, timezone?: string): OAuthBody {
  const body: OAuthBody = { id_token: c.idToken, locale };
  if (c.name) body.name = c.name;
  if (timezone) body.timezone = timezone;
  if (provider === 'apple' && c.authorizationCode) body.apple_authorization_code = c.authorizationCode;
  return body;
}

export function useOAuthMutation(provider: OAuthProvider, onError?: SignInErrorCallback) {
  const { t } = useTranslation();
  return useMutation({
    mutationFn: (c: ProviderCredential) => authApi.oauth(provider, oauthBody(provider, c, currentLanguage(), systemTimeZone())),
    onSuccess: (s) => storeSession().setSession(s),
    onError: (e) => reportFailure(e, OAUTH_FAILED, t('auth.errors.network'), onError),
  });
}

export interface ForgotPasswordTexts {
  successTitle: string;
  successBody: string;
  errorFallback: string;
}

export function useForgotPasswordMutation(texts: ForgotPasswordTexts) {
  return useMutation({
    mutationFn: authApi.forgotPassword,
    onSuccess: () => toast.show({ type: 'success', text1: texts.successTitle, text2: texts.successBody }),
    onError: (e) => toast.show({ type: 'error', text1: signInErrorText(e, texts.errorFallback) }),
  });
}

/** The forgot-password hook with this build's texts. */
export function useForgotPassword() {
  const { t } = useTranslation();
  return useForgotPasswordMutation({
    successTitle: t('auth.forgot.successTitle'),
    successBody: t('auth.forgot.successBody'),
    errorFallback: t('auth.errors.network'),
  });
}
