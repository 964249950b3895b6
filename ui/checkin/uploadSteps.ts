/**
 * The upload's side of the store: taking a chunk of the queue and holding it against undo,
 * giving it back, and applying the service's answer. Each is one transaction.
 */
import type { PendingCheckin, SyncResult } from './checkin.records';
import { INDEXES, readQueueCount, requestResult, STORES, writeQueueCount, type ConflictRow, type QueueRow, type UploadRow, type VerdictRow } from './offlineDatabase';
import type { ConflictRecord, OfflineStore } from './offlineStore.types';
import type { StoreChange } from './storeChanges';

/** How long an upload holds its records against undo when it neither settles nor gives up. */
export const UPLOAD_LEASE_MS = 5 * 60 * 1000;

/** Local acceptances that the service overrules with one of these are conflicts. */
const CONFLICTING = new Set(['already_checked_in', 'refunded', 'wrong_event']);

/** What the upload steps need of the store that holds them. */
export interface StoreAccess {
  write<R>(stores: readonly string[], body: (tx: IDBTransaction) => Promise<R>): Promise<R>;
  nowMs(): number;
  announce(change: StoreChange): void;
}

/**
 * The nonces live uploads of the event hold; expired holds are dropped on the way. An event
 * has at most a few uploads at a time (one per window), so this is one small read.
 */
export async function heldNonces(uploads: IDBObjectStore, event: string, at: number, readOnly = false): Promise<Set<string>> {
  const rows = await requestResult<UploadRow[]>(uploads.index(INDEXES.uploadsByEvent).getAll(event));
  const held = new Set<string>();
  for (const row of rows) {
    if (row.until > at) row.nonces.forEach((n) => held.add(n));
    else if (!readOnly) uploads.delete(row.upload_id!);
  }
  return held;
}

/** Lets go of these nonces in every hold of the event; a hold left empty goes. */
async function release(uploads: IDBObjectStore, event: string, nonces: ReadonlySet<string>): Promise<void> {
  const rows = await requestResult<UploadRow[]>(uploads.index(INDEXES.uploadsByEvent).getAll(event));
  for (const row of rows) {
    const kept = row.nonces.filter((n) => !nonces.has(n));
    if (kept.length === row.nonces.length) continue;
    if (kept.length === 0) uploads.delete(row.upload_id!);
    else uploads.put({ ...row, nonces: kept });
  }
}

/** Up to `max` queued records of the event in scanning order that no live upload holds. */
async function freeRecords(queue: IDBObjectStore, event: string, max: number, held: ReadonlySet<string>): Promise<QueueRow[]> {
  const index = queue.index(INDEXES.queueByOrder);
  const taken: QueueRow[] = [];
  const seen = new Set<string>();
  let from: IDBValidKey = [event];
  for (;;) {
    // Read in batches rather than with a cursor: one round trip per batch, not per record.
    const batch: QueueRow[] = await requestResult<QueueRow[]>(index.getAll(IDBKeyRange.bound(from, [event, []]), max));
    let fresh = 0;
    for (const row of batch) {
      if (seen.has(row.client_nonce)) continue;
      seen.add(row.client_nonce);
      fresh += 1;
      if (!held.has(row.client_nonce) && taken.length < max) taken.push(row);
    }
    if (taken.length >= max || batch.length < max || fresh === 0) return taken;
    from = [event, batch[batch.length - 1]!.seq];
  }
}

function verdictFromUpload(event: string, record: PendingCheckin, answer: SyncResult, at: number): VerdictRow {
  const base = { event_uuid: event, ticket_id: record.ticket_id, result: answer.result, recorded_at: at };
  if (answer.result === 'success') {
    // This device's check-in: an undo finds its id by the nonce.
    return { ...base, kind: 'confirmed', checkin_id: answer.checkin?.id ?? 0, checked_in_at: answer.checkin?.checked_in_at ?? record.scanned_at, client_nonce: record.client_nonce };
  }
  if (answer.result === 'already_checked_in') {
    // Someone else's check-in: an undo of this scan must not revert it.
    return { ...base, kind: 'confirmed', checkin_id: answer.checkin?.id ?? 0, checked_in_at: answer.checkin?.checked_in_at ?? record.scanned_at };
  }
  return { ...base, kind: 'refused', checkin_id: 0, checked_in_at: null, client_nonce: record.client_nonce };
}


function toPending(row: QueueRow): PendingCheckin {
  const { client_nonce, event_uuid, ticket_id, ticket_code, scanned_at, local_result } = row;
  return { client_nonce, event_uuid, ticket_id, ticket_code, scanned_at, local_result };
}

export function uploadSteps({ write, nowMs, announce }: StoreAccess): Pick<OfflineStore, 'beginUpload' | 'abandonUpload' | 'settleUpload'> {
  return {
    async beginUpload(event, max, leaseMs = UPLOAD_LEASE_MS) {
      if (max <= 0) return [];
      const taken = await write([STORES.queue, STORES.uploads], async (tx) => {
        const uploads = tx.objectStore(STORES.uploads);
        const at = nowMs();
        const rows = await freeRecords(tx.objectStore(STORES.queue), event, max, await heldNonces(uploads, event, at));
        const hold: UploadRow = { event_uuid: event, nonces: rows.map((r) => r.client_nonce), until: at + leaseMs };
        if (rows.length > 0) uploads.put(hold);
        return rows;
      });
      return taken.map(toPending);
    },

    async abandonUpload(event, nonces) {
      if (nonces.length === 0) return;
      await write([STORES.uploads], (tx) => release(tx.objectStore(STORES.uploads), event, new Set(nonces)));
    },

    async settleUpload(event, sent, results) {
      const answers = new Map(results.map((r) => [r.client_nonce, r]));
      const conflicts = await write([STORES.queue, STORES.queueCounts, STORES.verdicts, STORES.conflicts, STORES.uploads], async (tx) => {
        const queue = tx.objectStore(STORES.queue);
        const counted = readQueueCount(tx, event);
        let removed = 0;
        const verdicts = tx.objectStore(STORES.verdicts);
        const at = nowMs();
        // Every read is asked for at once: a chunk of 500 must not hold the queue for 500 round trips.
        const reads = sent.map(async (record) => {
          const answer = answers.get(record.client_nonce);
          const row = requestResult<QueueRow | undefined>(queue.get(record.client_nonce));
          const existing = answer?.result === 'already_checked_in' ? requestResult<VerdictRow | undefined>(verdicts.get([event, record.ticket_id])) : undefined;
          const conflicting = record.local_result === 'success' && answer !== undefined && CONFLICTING.has(answer.result);
          return { record, answer, row: await row, existing: await existing, conflicting };
        });
        const found: ConflictRecord[] = [];
        // Skipped and unanswered records stay queued and free again, like the answered ones leave.
        const released = release(tx.objectStore(STORES.uploads), event, new Set(sent.map((r) => r.client_nonce)));
        for (const { record, answer, row, existing, conflicting } of await Promise.all(reads)) {
          if (!answer || answer.result === 'skipped') continue;
          if (row) {
            queue.delete(record.client_nonce);
            removed += 1;
          }
          // A confirmation known before holds the earlier time the ticket was used.
          if (existing?.kind !== 'confirmed') verdicts.put(verdictFromUpload(event, record, answer, at));
          if (conflicting) {
            // The code stays, as in the queue it came from: staff need it to find the guest.
            const conflict: ConflictRow = {
              client_nonce: record.client_nonce,
              event_uuid: event,
              ticket_code: record.ticket_code,
              scanned_at: record.scanned_at,
              service_result: answer.result,
              service_checked_in_at: answer.checkin?.checked_in_at ?? null,
            };
            tx.objectStore(STORES.conflicts).put(conflict);
            found.push({ ...conflict, buyer_name: null });
          }
        }
        await released;
        if (removed > 0) writeQueueCount(tx, event, (await counted) - removed);
        return found;
      });
      announce({ event, what: 'queue' });
      if (conflicts.length > 0) announce({ event, what: 'conflicts' });
      return { conflicts };
    },
  };
}
