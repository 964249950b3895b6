import { env } from '../env';
import { secureStorage } from '../storage';
import { saveBlob, type SavedFile } from './saveBlob';

const MAX_HINT_LENGTH = 60;
// Latin letters, digits, the Cyrillic а–я, А–Я, ё, Ё, "_" and "-" stay; every other run becomes one "_".
const OUTSIDE_ALLOWED = /[^A-Za-z0-9\u0430-\u044f\u0410-\u042f\u0451\u0401_-]+/g;

/** A file name base that every file system takes: "export" when nothing usable is left. */
export function sanitizeFileHint(hint: string): string {
  const cut = Array.from(hint.trim().replace(OUTSIDE_ALLOWED, '_')).slice(0, MAX_HINT_LENGTH).join('');
  return cut === '' ? 'export' : cut;
}

export function downloadFileName(hint: string, extension: string): string {
  const ext = extension.replace(/^\.+/, '').toLowerCase() || 'bin';
  return `${sanitizeFileHint(hint)}.${ext}`;
}

export interface DownloadProgress {
  received: number;
  /** From the answer's length; null when the service did not say. */
  total: number | null;
}

export interface AuthorizedDownload {
  /** The service path, such as "/events/x/participants/export?entered=yes". */
  path: string;
  fileHint: string;
  extension: string;
  mimeType?: string;
  onProgress?: (progress: DownloadProgress) => void;
  signal?: AbortSignal;
}

/** The service's address for a path, however the path and the base are written. */
export function serviceUrl(path: string, base = env.apiBaseUrl): string {
  return `${base.replace(/\/+$/, '')}${path.startsWith('/') ? path : `/${path}`}`;
}

async function readWithProgress(response: Response, onProgress: AuthorizedDownload['onProgress'], type: string | undefined): Promise<Blob> {
  const length = Number(response.headers.get('Content-Length'));
  const total = Number.isFinite(length) && length > 0 ? length : null;
  const blobType = type ?? response.headers.get('Content-Type') ?? '';
  if (!response.body) return new Blob([await response.arrayBuffer()], { type: blobType });
  const reader = response.body.getReader();
  const parts: BlobPart[] = [];
  let received = 0;
  onProgress?.({ received, total });
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    parts.push(new Uint8Array(value));
    received += value.byteLength;
    onProgress?.({ received, total });
  }
  // A body cut short by the network is a failed download, never a smaller file.
  if (total !== null && received < total) throw new Error(`Download incomplete (${received} of ${total} bytes)`);
  return new Blob(parts, { type: blobType });
}

/**
 * Fetches a file of the service with the access token alone (no client headers, no refresh
 * and no time limit: a large export may take a while), reporting progress as it arrives, and
 * saves it under a safe name. Fails with "No access token" or "Download failed (<status>)".
 */
export async function downloadAuthorizedFile({ path, fileHint, extension, mimeType, onProgress, signal }: AuthorizedDownload): Promise<SavedFile & { fileName: string }> {
  const token = await secureStorage.getAccessToken();
  if (!token) throw new Error('No access token');
  const fileName = downloadFileName(fileHint, extension);
  const response = await fetch(serviceUrl(path), { headers: { Authorization: `Bearer ${token}` }, signal });
  if (!response.ok) throw new Error(`Download failed (${response.status})`);
  const blob = await readWithProgress(response, onProgress, mimeType);
  const saved = await saveBlob(blob, fileName);
  return { ...saved, fileName };
}
