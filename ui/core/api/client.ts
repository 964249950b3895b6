import axios, { AxiosError, type AxiosRequestConfig, type InternalAxiosRequestConfig } from 'axios';
import * as z from 'zod/mini';
import { env } from '../env';
import { currentLanguage } from '../i18n';
import { secureStorage } from '../storage';
import { unwrapEnvelope } from './envelope';
import { resolveRequestLanguage, systemLocales } from './language';
import { serviceReachability } from './reachability';
import { runUnauthorizedHandler } from './unauthorized';

declare module 'axios' {
  interface InternalAxiosRequestConfig {
    /** Set once a request has been repeated after a token refresh; it is never repeated twice. */
    zentiaRepeated?: boolean;
    /** The session token this request went out with, when the client added it. */
    zentiaSessionToken?: string;
  }
}

export const REQUEST_TIMEOUT_MS = 15_000;

/** The shared client; screens use the helpers below, downloads and uploads may use it raw. */
export const apiClient = axios.create({
  baseURL: env.apiBaseUrl,
  timeout: REQUEST_TIMEOUT_MS,
  headers: { Accept: 'application/json', 'Content-Type': 'application/json' },
  validateStatus: (status) => status >= 200 && status < 300,
});

// Refreshes go through a client of their own, so they never pass the handlers below.
const bareClient = axios.create();

/**
 * What a refresh gives: the new token; null when the session cannot be renewed (the caller signs
 * out); or "stale" when the session it started from ended while it ran, so its result belongs to
 * no one and nothing is signed out or repeated.
 */
type RefreshOutcome = string | null | 'stale';

let refreshInFlight: Promise<RefreshOutcome> | null = null;

function identityHeaders(): Record<string, string> {
  return {
    'X-Client-Platform': env.platform,
    'X-Client-Version': env.appVersion,
    'X-Language': resolveRequestLanguage(currentLanguage(), systemLocales()),
  };
}

apiClient.interceptors.request.use(async (config) => {
  for (const [name, value] of Object.entries(identityHeaders())) config.headers.set(name, value);
  // A caller's own Authorization (another account's token, a signed download) is kept.
  if (!config.headers.has('Authorization')) {
    const token = await secureStorage.getAccessToken();
    if (token) {
      config.headers.set('Authorization', `Bearer ${token}`);
      config.zentiaSessionToken = token;
    }
  }
  return config;
});

const refreshAnswer = z.object({
  success: z.literal(true),
  data: z.object({ access_token: z.string().check(z.minLength(1)), expires_in: z.number() }),
});

async function refreshAccessToken(): Promise<RefreshOutcome> {
  const current = await secureStorage.getAccessToken();
  if (!current) return null;
  try {
    const answer = await bareClient.post(
      `${env.apiBaseUrl}/auth/refresh`,
      {},
      {
        timeout: REQUEST_TIMEOUT_MS,
        headers: {
          Accept: 'application/json',
          'Content-Type': 'application/json',
          Authorization: `Bearer ${current}`,
          ...identityHeaders(),
        },
      },
    );
    const parsed = refreshAnswer.safeParse(answer.data);
    if (parsed.success) {
      const { access_token, expires_in } = parsed.data.data;
      // The user may have signed out, or another account signed in, while the refresh ran.
      const applied = await secureStorage.replaceAccessToken(current, access_token, Date.now() + expires_in * 1000);
      return applied ? access_token : 'stale';
    }
  } catch {
    // Any failure of the refresh means the session cannot be renewed; the caller signs out.
  }
  // ... unless that session already ended: then signing out would end the one after it.
  return (await secureStorage.getAccessToken()) === current ? null : 'stale';
}

/** Every caller that needs a refresh while one runs gets the one running. */
function sharedRefresh(): Promise<RefreshOutcome> {
  if (!refreshInFlight) {
    refreshInFlight = refreshAccessToken().finally(() => {
      refreshInFlight = null;
    });
  }
  return refreshInFlight;
}

/** A request that got no answer at all: refused, unresolved, cut or timed out; not one the caller cancelled. */
export const isUnanswered = (error: unknown): boolean =>
  axios.isAxiosError(error) && !error.response && error.code !== AxiosError.ERR_CANCELED;

// Registered before the refresh below, so every attempt is seen, the refused one included.
apiClient.interceptors.response.use(
  (response) => {
    serviceReachability.reportAnswer();
    return response;
  },
  (error: unknown) => {
    if (axios.isAxiosError(error) && error.response) serviceReachability.reportAnswer();
    else if (isUnanswered(error)) serviceReachability.reportNoAnswer();
    throw error;
  },
);

/** The answer to a public, cheap read of the service's own; its status does not matter. */
export const REACHABILITY_PROBE_PATH = '/mobile/translations';
const PROBE_TIMEOUT_MS = 5000;

serviceReachability.setProbe(async () => {
  try {
    await bareClient.get(`${env.apiBaseUrl}${REACHABILITY_PROBE_PATH}`, {
      timeout: PROBE_TIMEOUT_MS,
      headers: { Accept: 'application/json' },
      validateStatus: () => true,
    });
    return true;
  } catch (error) {
    return !isUnanswered(error);
  }
});

const isSessionPath = (url: string | undefined) =>
  url !== undefined && (url.includes('/auth/refresh') || url.includes('/auth/login'));

apiClient.interceptors.response.use(undefined, async (error: unknown) => {
  if (!axios.isAxiosError(error)) throw error;
  const config: InternalAxiosRequestConfig | undefined = (error as AxiosError).config;
  if (error.response?.status !== 401 || !config || config.zentiaRepeated) throw error;
  // A wrong password must not start a refresh.
  if (isSessionPath(config.url)) {
    await runUnauthorizedHandler();
    throw error;
  }
  config.zentiaRepeated = true;
  // Sent with a token that a refresh has replaced since (its answer came after the refresh
  // ended): the new token is tried as it is, without renewing the session a second time.
  const current = config.zentiaSessionToken ? await secureStorage.getAccessToken() : null;
  if (current && current !== config.zentiaSessionToken) {
    config.headers.set('Authorization', `Bearer ${current}`);
    return apiClient.request(config);
  }
  const token = await sharedRefresh();
  if (token === 'stale') throw error;
  if (token) {
    config.headers.set('Authorization', `Bearer ${token}`);
    return apiClient.request(config);
  }
  await runUnauthorizedHandler();
  throw error;
});

export type RequestOptions = AxiosRequestConfig;

// Answers are unknown until the caller's record parses them.
export async function apiGet(path: string, options?: RequestOptions): Promise<unknown> {
  return unwrapEnvelope((await apiClient.get<unknown>(path, options)).data);
}
export async function apiPost(path: string, body?: unknown, options?: RequestOptions): Promise<unknown> {
  return unwrapEnvelope((await apiClient.post<unknown>(path, body, options)).data);
}
export async function apiPut(path: string, body?: unknown, options?: RequestOptions): Promise<unknown> {
  return unwrapEnvelope((await apiClient.put<unknown>(path, body, options)).data);
}
export async function apiPatch(path: string, body?: unknown, options?: RequestOptions): Promise<unknown> {
  return unwrapEnvelope((await apiClient.patch<unknown>(path, body, options)).data);
}
export async function apiDelete(path: string, options?: RequestOptions): Promise<unknown> {
  return unwrapEnvelope((await apiClient.delete<unknown>(path, options)).data);
}

export interface ApiAnswer {
  status: number;
  /** The raw body: the caller reads it (see `parseData`), no envelope is unwrapped. */
  body: unknown;
}

export interface SendOptions extends RequestOptions {
  /** The request body, sent as JSON. */
  body?: unknown;
  /**
   * Statuses besides 2xx whose bodies carry a result rather than a failure (a scan's 404 for an
   * unknown ticket); they are answered like a 2xx. Any other status is the transport error.
   */
  resultStatuses?: readonly number[];
}

/** One request through the shared client (headers, token refresh, time-out) that returns the raw answer. */
export async function apiSend(
  method: 'get' | 'post' | 'put' | 'patch' | 'delete',
  path: string,
  { body, resultStatuses = [], ...config }: SendOptions = {},
): Promise<ApiAnswer> {
  const answer = await apiClient.request<unknown>({
    ...config,
    method,
    url: path,
    data: body,
    validateStatus: (status) => (status >= 200 && status < 300) || resultStatuses.includes(status),
  });
  return { status: answer.status, body: answer.data };
}

/** A failure of the HTTP exchange itself: a non-2xx answer, a time-out or no connection. */
export const isTransportError = (error: unknown): error is AxiosError => axios.isAxiosError(error);
