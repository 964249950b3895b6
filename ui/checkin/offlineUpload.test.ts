import { describe, expect, it } from 'vitest';
import { emptySummary, type SyncBatchAnswer } from './checkin.api';
import type { PendingCheckin, SyncResult } from './checkin.records';
import { createOfflineStore } from './offlineStore';
import { flushOfflineQueue, UPLOAD_CHUNK } from './offlineUpload';
import { EVENT, freshIndexedDB, manifestOf, ticket } from './testFixtures';

let counter = 0;
function storeOn(idb: IDBFactory) {
  return createOfflineStore({
    indexedDB: () => idb,
    originStorage: () => null,
    nonce: () => `00000000-0000-4000-8000-${String((counter += 1)).padStart(12, '0')}`,
    announce: () => undefined,
  });
}

async function queued(count: number) {
  const idb = freshIndexedDB();
  const store = storeOn(idb);
  await store.saveManifest(EVENT, manifestOf(Array.from({ length: count + 5 }, (_, i) => ticket(i + 1, `C-${i + 1}`))));
  const records: PendingCheckin[] = Array.from({ length: count }, (_, i) => ({
    client_nonce: `n-${String(i).padStart(5, '0')}`,
    event_uuid: EVENT,
    ticket_id: i + 1,
    ticket_code: `C-${i + 1}`,
    scanned_at: '2025-03-01T18:00:00.000Z',
    local_result: 'success',
  }));
  for (const r of records) await store.appendPending(EVENT, r);
  return { idb, store, records };
}

/** A service that answers each record with `answer` and counts what it was sent. */
function service(answer: (r: PendingCheckin, call: number) => string | Error = () => 'success') {
  const calls: PendingCheckin[][] = [];
  const syncBatch = async (_event: string, records: readonly PendingCheckin[]): Promise<SyncBatchAnswer> => {
    calls.push([...records]);
    const results: SyncResult[] = [];
    const summary = emptySummary();
    for (const r of records) {
      const result = answer(r, calls.length);
      if (result instanceof Error) throw result;
      results.push({ client_nonce: r.client_nonce, result });
      if (result === 'success') summary.applied += 1;
      if (result === 'already_checked_in') {
        summary.already_checked_in += 1;
        summary.conflicts += 1;
      }
      if (result === 'skipped') summary.skipped += 1;
    }
    return { results, summary };
  };
  return { calls, syncBatch };
}

describe('upload in chunks', () => {
  // Sealing 1,200 tickets takes a few seconds on a busy machine.
  it('sends at most 500 records a request, in scanning order, and adds up the answers', { timeout: 30_000 }, async () => {
    const { store, records } = await queued(1203);
    const svc = service((r) => (r.ticket_id % 100 === 0 ? 'already_checked_in' : 'success'));
    const outcome = await flushOfflineQueue(store, EVENT, svc.syncBatch);
    expect(svc.calls.map((c) => c.length)).toEqual([UPLOAD_CHUNK, UPLOAD_CHUNK, 203]);
    expect(svc.calls.flat().map((r) => r.client_nonce)).toEqual(records.map((r) => r.client_nonce));
    expect(outcome.sent).toBe(1203);
    expect(outcome.results).toHaveLength(1203);
    expect(outcome.summary).toMatchObject({ applied: 1191, already_checked_in: 12, conflicts: 12 });
    expect(await store.countPending(EVENT)).toBe(0);
  });

  it('a failing chunk stops the upload: earlier chunks stay settled, the rest stay queued and free', { timeout: 30_000 }, async () => {
    const { store } = await queued(1100);
    const svc = service((_r, call) => (call === 2 ? new Error('Request failed with status code 413') : 'success'));
    await expect(flushOfflineQueue(store, EVENT, svc.syncBatch)).rejects.toThrow('413');
    expect(svc.calls.map((c) => c.length)).toEqual([500, 500]);
    expect(await store.countPending(EVENT)).toBe(600);
    // The failed chunk's records are not held: an undo or the next upload may take them.
    expect(await store.beginUpload(EVENT, 1000)).toHaveLength(600);
  });

  it('records the service skipped wait for the next upload instead of being sent again and again', async () => {
    const { store } = await queued(3);
    const svc = service((r) => (r.ticket_id === 2 ? 'skipped' : 'success'));
    const outcome = await flushOfflineQueue(store, EVENT, svc.syncBatch);
    expect(svc.calls).toHaveLength(1);
    expect(outcome.sent).toBe(3);
    expect((await store.loadPending(EVENT)).map((r) => r.ticket_id)).toEqual([2]);
  });

  it('an empty queue sends nothing', async () => {
    const { store } = await queued(0);
    const svc = service();
    expect(await flushOfflineQueue(store, EVENT, svc.syncBatch)).toEqual({ results: [], summary: emptySummary(), sent: 0 });
    expect(svc.calls).toEqual([]);
  });

  it('a scan accepted while a chunk is on its way stays queued', async () => {
    const { store } = await queued(1);
    let release: () => void = () => undefined;
    const held = new Promise<void>((r) => (release = r));
    let started: () => void = () => undefined;
    const sending = new Promise<void>((r) => (started = r));
    const svc = service();
    const upload = flushOfflineQueue(store, EVENT, async (event, records) => {
      started();
      await held;
      return svc.syncBatch(event, records);
    });
    await sending;
    const during = await store.handleOfflineScan(EVENT, 'C-3');
    expect(during).toMatchObject({ result: { result: 'success' } });
    release();
    expect(await upload).toMatchObject({ sent: 1 });
    expect((await store.loadPending(EVENT)).map((r) => r.ticket_code)).toEqual(['C-3']);
  });
});

describe('undo against an upload', () => {
  it.each<[string, 'before' | 'during' | 'after', string]>([
    ['before the upload reads the queue: removed, never sent', 'before', 'removed'],
    ['while its chunk is on its way: to be undone online', 'during', 'uploading'],
    ['after the service applied it: undone online with the id it gave', 'after', 'confirmed'],
  ])('%s', async (_case, when, expected) => {
    const { store, records } = await queued(2);
    const nonce = records[0]!.client_nonce;
    let release: () => void = () => undefined;
    const held = new Promise<void>((r) => (release = r));
    let started: () => void = () => undefined;
    const sending = new Promise<void>((r) => (started = r));
    const sent: string[] = [];
    const syncBatch = async (_event: string, chunk: readonly PendingCheckin[]): Promise<SyncBatchAnswer> => {
      sent.push(...chunk.map((r) => r.client_nonce));
      started();
      await held;
      return { results: chunk.map((r, i) => ({ client_nonce: r.client_nonce, result: 'success', checkin: { id: 700 + i, checked_in_at: r.scanned_at } })), summary: emptySummary() };
    };

    let undone;
    if (when === 'before') undone = await store.cancelCheckin(EVENT, nonce);
    const upload = flushOfflineQueue(store, EVENT, syncBatch);
    if (when === 'during') {
      await sending;
      undone = await store.cancelCheckin(EVENT, nonce);
    }
    release();
    await upload;
    if (when === 'after') undone = await store.cancelCheckin(EVENT, nonce);

    expect(undone?.kind).toBe(expected);
    expect(sent.includes(nonce)).toBe(when !== 'before');
    if (undone?.kind === 'confirmed') expect(undone.checkinId).toBe(700);
  });
});
