import { emptySummary, scannerApi } from './checkin.api';
import { SERVER_SUMMARY_COUNTERS, type SyncResult, type SyncSummary } from './checkin.records';
import type { OfflineStore } from './offlineStore.types';

/** The most records one upload request carries: the service refuses a larger batch (413). */
export const UPLOAD_CHUNK = 500;

export interface FlushOutcome {
  results: SyncResult[];
  /** The counters of all chunks added up. */
  summary: SyncSummary;
  /** How many queue records were sent. */
  sent: number;
}

type SyncBatch = (typeof scannerApi)['syncBatch'];

function addUp(total: SyncSummary, chunk: SyncSummary): void {
  for (const counter of [...SERVER_SUMMARY_COUNTERS, 'conflicts'] as const) total[counter] += chunk[counter];
}

/**
 * Uploads an event's queue in chunks. Each chunk is taken from the queue and marked as being
 * sent in one transaction (so an undo either gets there first or learns it must go online),
 * then settled from the service's answer alone; the service applies a nonce once, so a chunk
 * sent twice does no harm. A failing chunk stops the upload: the chunks before it stay
 * settled, its own records are queued as before, and the error reaches the caller.
 */
export async function flushOfflineQueue(store: OfflineStore, eventUuid: string, syncBatch: SyncBatch = scannerApi.syncBatch): Promise<FlushOutcome> {
  const outcome: FlushOutcome = { results: [], summary: emptySummary(), sent: 0 };
  const tried = new Set<string>();
  for (;;) {
    const chunk = await store.beginUpload(eventUuid, UPLOAD_CHUNK);
    const nonces = chunk.map((r) => r.client_nonce);
    // Records the service skipped or left out are queued again at their place; they wait for
    // the next upload rather than being sent over and over in this one.
    if (chunk.length === 0 || nonces.some((n) => tried.has(n))) {
      await store.abandonUpload(eventUuid, nonces);
      return outcome;
    }
    for (const n of nonces) tried.add(n);
    let answer: Awaited<ReturnType<SyncBatch>>;
    try {
      answer = await syncBatch(eventUuid, chunk);
    } catch (error) {
      await store.abandonUpload(eventUuid, nonces);
      throw error;
    }
    await store.settleUpload(eventUuid, chunk, answer.results);
    outcome.results.push(...answer.results);
    addUp(outcome.summary, answer.summary);
    outcome.sent += chunk.length;
    if (chunk.length < UPLOAD_CHUNK) return outcome;
  }
}
