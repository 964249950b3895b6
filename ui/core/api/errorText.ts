import { useCallback } from 'react';
import { useTranslation } from 'react-i18next';
import { isTransportError } from './client';
import { isRecord } from '../guards';
import { ApiResponseError, fieldErrorsIn, type FieldErrors } from './envelope';

function firstFieldMessage(errors: FieldErrors | undefined): string | undefined {
  if (!errors) return undefined;
  const first = Object.keys(errors)[0];
  if (first === undefined) return undefined;
  const list: unknown = errors[first];
  const message: unknown = Array.isArray(list) ? list[0] : undefined;
  return typeof message === 'string' && message !== '' ? message : undefined;
}

function ownMessage(error: unknown): string | undefined {
  if (typeof error !== 'object' || error === null) return undefined;
  const message: unknown = (error as { message?: unknown }).message;
  return typeof message === 'string' && message !== '' ? message : undefined;
}

/**
 * The refusal envelope a non-2xx answer carried, if any. The service sends validation and
 * credential refusals with a 4xx status; its words serve the user better than the status line.
 */
function answerEnvelope(error: unknown): { message?: string; errors?: FieldErrors } | undefined {
  if (!isTransportError(error)) return undefined;
  const body: unknown = error.response?.data;
  if (!isRecord(body) || body.success === true) return undefined;
  return {
    message: typeof body.message === 'string' && body.message !== '' ? body.message : undefined,
    errors: fieldErrorsIn(body.errors),
  };
}

/** The service's own text in a refusal, whether it came in a 2xx envelope or with a 4xx status. */
function serviceText(error: unknown): string | undefined {
  if (error instanceof ApiResponseError) return firstFieldMessage(error.errors) ?? (error.message || undefined);
  const envelope = answerEnvelope(error);
  return envelope && (firstFieldMessage(envelope.errors) ?? envelope.message);
}

/** The field messages of a refusal (2xx envelope or 4xx answer), when the service gave any. */
export function fieldErrorsOf(error: unknown): FieldErrors | undefined {
  if (error instanceof ApiResponseError) return error.errors;
  return answerEnvelope(error)?.errors;
}

/** The text a screen shows for a failure: the service's words when it gave any, else the fallback. */
export function errorText(error: unknown, fallback: string): string {
  if (error instanceof ApiResponseError) return serviceText(error) ?? fallback;
  return serviceText(error) ?? ownMessage(error) ?? fallback;
}

/**
 * As `errorText`, but only the HTTP client's own failures lend their message (sign-in screens).
 * A request that got no answer at all (no network, time-out) gives `noConnection`: the client's
 * own words for it are English whatever the UI's language.
 */
export function signInErrorText(error: unknown, fallback: string, noConnection: string = fallback): string {
  if (error instanceof ApiResponseError) return errorText(error, fallback);
  if (!isTransportError(error)) return fallback;
  if (!error.response) return noConnection;
  return serviceText(error) ?? ownMessage(error) ?? fallback;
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
