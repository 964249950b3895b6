/**
 * Downloading an event's manifest for offline check-in. The answer of a large event is tens
 * of megabytes: it is fetched without the client's overall time limit (only a stall ends it),
 * and handed as bytes to a worker that parses, checks and stores it, so the page never runs a
 * long task and never holds the parsed manifest. The worker is ended when it is done.
 */
import { apiSend, segment } from '../core/api';
import type { JobMessage, ManifestJob } from './manifestJob';
import type { ManifestSummary } from './offlineStore.types';

/** No byte for this long ends the download. */
export const DOWNLOAD_STALL_MS = 30_000;

export type DownloadProgress =
  | { phase: 'downloading'; loaded: number; /** Unknown when the answer is not sized. */ total: number | null }
  | { phase: 'storing'; stored: number; total: number };

/** The part of a Worker the download uses. */
export interface ManifestWorkerPort {
  onmessage: ((event: MessageEvent<JobMessage>) => void) | null;
  onerror: ((event: ErrorEvent) => void) | null;
  postMessage(message: ManifestJob): void;
  terminate(): void;
}

export interface DownloadOptions {
  /** Start of the event's next date as the event list shows it, kept with the manifest. */
  nextDateStart?: string | null;
  /** Whose download it is (see deviceAccount.ts). */
  account?: string | null;
  onProgress?: (progress: DownloadProgress) => void;
  stallMs?: number;
  startWorker?: () => Promise<ManifestWorkerPort>;
  /**
   * How the answer is read: a Blob keeps its bytes out of the page's heap, so tens of megabytes
   * cost the page no long task. The unit tests' XHR can only give an ArrayBuffer.
   */
  responseType?: 'blob' | 'arraybuffer';
}

const isBody = (value: unknown): value is Blob | ArrayBuffer =>
  (typeof Blob !== 'undefined' && value instanceof Blob) || Object.prototype.toString.call(value) === '[object ArrayBuffer]';

export async function fetchManifestBody(
  event: string,
  stallMs: number,
  onProgress?: (progress: DownloadProgress) => void,
  responseType: 'blob' | 'arraybuffer' = 'blob',
): Promise<Blob | ArrayBuffer> {
  const controller = new AbortController();
  let timer: ReturnType<typeof setTimeout> | undefined;
  const arm = () => {
    clearTimeout(timer);
    timer = setTimeout(() => controller.abort(), stallMs);
  };
  arm();
  try {
    const answer = await apiSend('get', `/events/${segment(event)}/checkin/manifest`, {
      responseType,
      timeout: 0,
      signal: controller.signal,
      onDownloadProgress: (e) => {
        arm();
        onProgress?.({ phase: 'downloading', loaded: e.loaded, total: e.total || null });
      },
    });
    if (!isBody(answer.body)) throw new Error('The manifest answer has no body');
    return answer.body;
  } catch (error) {
    if (controller.signal.aborted) throw new Error(`The manifest download stalled: no data for ${Math.round(stallMs / 1000)} s`, { cause: error });
    throw error;
  } finally {
    clearTimeout(timer);
  }
}

async function defaultWorker(): Promise<ManifestWorkerPort> {
  const { startManifestWorker } = await import('./manifestWorkerFactory');
  return startManifestWorker();
}

/** Hands the body to a worker and waits for it to store the manifest. */
export function storeInWorker(worker: ManifestWorkerPort, job: ManifestJob, onProgress?: (progress: DownloadProgress) => void): Promise<ManifestSummary> {
  return new Promise<ManifestSummary>((resolve, reject) => {
    worker.onmessage = ({ data }) => {
      if (data.type === 'progress') onProgress?.({ phase: 'storing', stored: data.stored, total: data.total });
      else if (data.type === 'done') resolve(data.summary);
      else reject(new Error(data.message));
    };
    worker.onerror = (event) => {
      event.preventDefault?.();
      reject(new Error(`The manifest worker failed: ${event.message || 'it did not start'}`));
    };
    worker.postMessage(job);
  });
}

/** Downloads and stores the event's manifest; an earlier one stays in force until this one is stored whole. */
export async function downloadManifest(event: string, options: DownloadOptions = {}): Promise<ManifestSummary> {
  const downloadStartedAt = Date.now();
  const body = await fetchManifestBody(event, options.stallMs ?? DOWNLOAD_STALL_MS, options.onProgress, options.responseType);
  const worker = await (options.startWorker ?? defaultWorker)();
  try {
    return await storeInWorker(worker, { event, body, downloadStartedAt, nextDateStart: options.nextDateStart, account: options.account ?? null }, options.onProgress);
  } finally {
    worker.terminate();
  }
}
