import { useCallback } from 'react';
import { useTranslation } from 'react-i18next';
import { isTransportError } from './client';
import { ApiResponseError } from './envelope';

function firstFieldMessage(error: ApiResponseError): string | undefined {
  if (!error.errors) return undefined;
  const first = Object.keys(error.errors)[0];
  if (first === undefined) return undefined;
  const list: unknown = error.errors[first];
  const message: unknown = Array.isArray(list) ? list[0] : undefined;
  return typeof message === 'string' && message !== '' ? message : undefined;
}

function ownMessage(error: unknown): string | undefined {
  if (typeof error !== 'object' || error === null) return undefined;
  const message: unknown = (error as { message?: unknown }).message;
  return typeof message === 'string' && message !== '' ? message : undefined;
}

/** The text a screen shows for a failure: the service's words when it gave any, else the fallback. */
export function errorText(error: unknown, fallback: string): string {
  if (error instanceof ApiResponseError) return firstFieldMessage(error) ?? (error.message || fallback);
  return ownMessage(error) ?? fallback;
}

/** As `errorText`, but only the HTTP client's own failures lend their message (sign-in screens). */
export function signInErrorText(error: unknown, fallback: string): string {
  if (error instanceof ApiResponseError) return errorText(error, fallback);
  return isTransportError(error) ? (ownMessage(error) ?? fallback) : fallback;
}

/** The short form some screens use: a refusal's message, else the fallback. */
export function refusalText(error: unknown, fallback: string): string {
  return error instanceof ApiResponseError && error.message ? error.message : fallback;
}

/** `errorText` with the fallback given as a translation key. */
export function useErrorText(): (error: unknown, fallbackKey: string) => string {
  const { t } = useTranslation();
  return useCallback((error, fallbackKey) => errorText(error, t(fallbackKey)), [t]);
}
