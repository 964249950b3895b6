import { env } from '../env';
import { isRecord } from '../guards';
import { isSafeKey } from './table';

/** A translation request is given up (aborted) after this long. */
export const TRANSLATION_TIMEOUT_MS = 10_000;

export interface ManifestEntry {
  version: string;
  updated_at: string;
}

export interface TranslationsManifest {
  /** Entries that are not records with a version come through as null ("empty"). */
  locales: Record<string, ManifestEntry | null>;
}

export interface LocaleTableAnswer {
  translations: Record<string, unknown>;
  version: string;
}

interface Answer {
  status: number;
  body: unknown;
}

/**
 * A GET with the client identity headers and no token, given up after `timeoutMs`. Rejects on
 * a transport failure or the time limit; any status comes back with the body when it is JSON.
 */
export async function getJson(url: string, headers: Record<string, string>, timeoutMs = TRANSLATION_TIMEOUT_MS): Promise<Answer> {
  const controller = new AbortController();
  const timer = setTimeout(() => controller.abort(), timeoutMs);
  try {
    const response = await fetch(url, {
      method: 'GET',
      headers: {
        Accept: 'application/json',
        'X-Client-Platform': env.platform,
        'X-Client-Version': env.appVersion,
        ...headers,
      },
      signal: controller.signal,
    });
    if (response.status < 200 || response.status >= 300) return { status: response.status, body: null };
    let body: unknown = null;
    try {
      body = (await response.json()) as unknown;
    } catch {
      body = null;
    }
    return { status: response.status, body };
  } finally {
    clearTimeout(timer);
  }
}

/** The envelope's `data` when the answer is a 2xx envelope with `success` true. */
function successData(answer: Answer): unknown {
  if (answer.status < 200 || answer.status >= 300) return undefined;
  if (!isRecord(answer.body) || answer.body.success !== true) return undefined;
  return answer.body.data;
}

function manifestEntry(value: unknown): ManifestEntry | null {
  if (!isRecord(value) || typeof value.version !== 'string' || value.version === '') return null;
  return { version: value.version, updated_at: typeof value.updated_at === 'string' ? value.updated_at : '' };
}

export const translationsApi = {
  /** The service's list of locales and their table versions; null when it has none to give. */
  async manifest(timeoutMs?: number): Promise<TranslationsManifest | null> {
    const data = successData(await getJson(`${env.apiBaseUrl}/mobile/translations`, {}, timeoutMs));
    if (!isRecord(data) || !isRecord(data.locales)) return null;
    const locales: Record<string, ManifestEntry | null> = {};
    for (const code of Object.keys(data.locales)) {
      if (isSafeKey(code)) locales[code] = manifestEntry(data.locales[code]);
    }
    return { locales };
  },

  /**
   * One locale's table. Null for 304 (the cached table is current), for any other failure
   * status and for an answer without a table.
   */
  async locale(code: string, cachedVersion: string | null, timeoutMs?: number): Promise<LocaleTableAnswer | null> {
    const headers: Record<string, string> = cachedVersion ? { 'If-None-Match': cachedVersion } : {};
    const answer = await getJson(`${env.apiBaseUrl}/mobile/translations/${encodeURIComponent(code)}`, headers, timeoutMs);
    const data = successData(answer);
    if (!isRecord(data) || !isRecord(data.translations)) return null;
    const version = typeof data.version === 'string' ? data.version : '';
    return { translations: data.translations, version };
  },
};
