import { emptySummary, scannerApi } from './checkin.api';
import type { SyncResult, SyncSummary } from './checkin.records';
import type { OfflineStore } from './offlineStore';

export interface FlushOutcome {
  results: SyncResult[];
  summary: SyncSummary;
  /** How many queue records were sent. */
  sent: number;
}

type SyncBatch = (typeof scannerApi)['syncBatch'];

/**
 * Uploads an event's whole queue in one request. The queue is changed only from the service's
 * answer and by nonce, against the queue as it is then: a failed request leaves it as it was,
 * and a scan accepted while the request ran stays queued.
 */
export async function flushOfflineQueue(store: OfflineStore, eventUuid: string, syncBatch: SyncBatch = scannerApi.syncBatch): Promise<FlushOutcome> {
  const queue = await store.loadPending(eventUuid);
  if (queue.length === 0) return { results: [], summary: emptySummary(), sent: 0 };
  const release = store.beginUpload(queue);
  try {
    const { results, summary } = await syncBatch(eventUuid, queue);
    await store.settleUpload(eventUuid, queue, results);
    return { results, summary, sent: queue.length };
  } finally {
    release();
  }
}
