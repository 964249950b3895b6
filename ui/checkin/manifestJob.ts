/**
 * What the download worker does with a manifest answer: parse it, check it and store it,
 * reporting progress. It runs off the page's thread, and it is the only place a whole parsed
 * manifest lives; the page keeps nothing of it but the summary.
 */
import { isRecord } from '../core/guards';
import { createOfflineStore, type DeviceOfflineStore } from './offlineStore';
import type { ManifestSummary } from './offlineStore.types';

export interface ManifestJob {
  event: string;
  /** The answer's body as it arrived (JSON text in UTF-8). */
  body: Blob | ArrayBuffer;
  downloadStartedAt: number;
  nextDateStart?: string | null;
  account?: string | null;
}

export type JobMessage =
  | { type: 'progress'; stored: number; total: number }
  | { type: 'done'; summary: ManifestSummary }
  | { type: 'failed'; message: string };

/** Progress messages at most this often: each one re-renders the scanner screen. */
const PROGRESS_EVERY_MS = 100;

async function manifestOf(body: Blob | ArrayBuffer): Promise<unknown> {
  const text = body instanceof Blob ? await body.text() : new TextDecoder().decode(body);
  let answer: unknown;
  try {
    answer = JSON.parse(text) as unknown;
  } catch {
    throw new Error('The manifest answer is not JSON');
  }
  if (!isRecord(answer)) throw new Error('The manifest answer is not an object');
  if (answer.success === false) throw new Error(typeof answer.message === 'string' && answer.message ? answer.message : 'The service refused the manifest');
  return answer.data;
}

export async function runManifestJob(
  job: ManifestJob,
  post: (message: JobMessage) => void,
  store: DeviceOfflineStore = createOfflineStore({ originStorage: () => null }),
): Promise<void> {
  let last = 0;
  try {
    const summary = await store.saveManifestBody(job.event, await manifestOf(job.body), {
      downloadStartedAt: job.downloadStartedAt,
      nextDateStart: job.nextDateStart,
      account: job.account ?? null,
      onProgress: (stored, total) => {
        const now = Date.now();
        if (stored < total && now - last < PROGRESS_EVERY_MS) return;
        last = now;
        post({ type: 'progress', stored, total });
      },
    });
    post({ type: 'done', summary });
  } catch (error) {
    post({ type: 'failed', message: error instanceof Error ? error.message : String(error) });
  } finally {
    await store.close();
  }
}
