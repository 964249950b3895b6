import { describe, expect, it } from 'vitest';
import type { PendingCheckin, SyncResult } from './checkin.records';
import type { OfflineScanOutcome } from './localCheck';
import { createOfflineStore, type OfflineStore } from './offlineStore';
import { flushOfflineQueue } from './offlineUpload';
import { EVENT, freshIndexedDB, manifestOf, order, ticket } from './testFixtures';

const manifest = manifestOf([
  ticket(1, 'T-1'),
  ticket(2, 'T-2'),
  ticket(3, 'T-3'),
  ticket(4, 'T-4', { order: order({ status_id: 1 }) }),
]);

let clock = Date.parse('2025-03-01T18:00:00.000Z');
let counter = 0;
function storeOn(idb: IDBFactory, origin: Storage | null = null): OfflineStore {
  return createOfflineStore({
    indexedDB: () => idb,
    originStorage: () => origin,
    now: () => new Date((clock += 1000)),
    nonce: () => `00000000-0000-4000-8000-${String((counter += 1)).padStart(12, '0')}`,
  });
}

async function storeWithManifest(idb = freshIndexedDB()) {
  const store = storeOn(idb);
  await store.saveManifest(EVENT, manifest);
  return { idb, store };
}

function accepted(outcome: OfflineScanOutcome): PendingCheckin {
  if (outcome.kind !== 'result' || !outcome.pending) throw new Error(`expected an acceptance, got ${JSON.stringify(outcome)}`);
  return outcome.pending;
}

const resultOf = (outcome: OfflineScanOutcome) => (outcome.kind === 'result' ? outcome.result.result : 'miss');

/** A sync request that answers only when the test says so. */
function heldSync(answer: (sent: readonly PendingCheckin[]) => SyncResult[]) {
  let release: () => void = () => {};
  const gate = new Promise<void>((resolve) => (release = resolve));
  let sent: readonly PendingCheckin[] = [];
  let markCalled: () => void = () => {};
  const called = new Promise<void>((resolve) => (markCalled = resolve));
  const syncBatch = async (_event: string, records: readonly PendingCheckin[]) => {
    sent = records;
    markCalled();
    await gate;
    const results = answer(records);
    return { results, summary: { applied: 0, already_checked_in: 0, refunded: 0, wrong_event: 0, not_found: 0, skipped: 0, conflicts: 0 } };
  };
  // `called` settles once the upload has read the queue and is waiting on the service.
  return { syncBatch, release: () => release(), sent: () => sent, called };
}

const allSucceed = (records: readonly PendingCheckin[]): SyncResult[] =>
  records.map((r) => ({ client_nonce: r.client_nonce, result: 'success' }));

describe('manifest and queue storage', () => {
  it('keeps manifest and queue across a restart, and a new manifest leaves the queue alone', async () => {
    const { idb, store } = await storeWithManifest();
    const record = accepted(await store.handleOfflineScan(EVENT, 'T-1'));
    await store.close();

    const restarted = storeOn(idb);
    expect(await restarted.loadManifest(EVENT)).toEqual(manifest);
    expect(await restarted.loadPending(EVENT)).toEqual([record]);
    await restarted.saveManifest(EVENT, manifestOf([ticket(1, 'T-1')]));
    expect(await restarted.loadPending(EVENT)).toEqual([record]);
    expect((await restarted.loadManifest(EVENT))?.tickets).toHaveLength(1);
  });

  it('reads nothing for an empty event, an unknown event, or a deleted manifest', async () => {
    const { store } = await storeWithManifest();
    expect(await store.loadManifest('')).toBeNull();
    expect(await store.loadManifest('other')).toBeNull();
    expect(await store.loadPending('other')).toEqual([]);
    await store.deleteManifest(EVENT);
    expect(await store.loadManifest(EVENT)).toBeNull();
    expect(await storeOn(freshIndexedDB()).scanOffline(EVENT, 'T-1')).toEqual({ kind: 'miss' });
  });

  it('appendPending ignores a nonce already queued; removing an empty set changes nothing', async () => {
    const { store } = await storeWithManifest();
    const record = accepted(await store.scanOffline(EVENT, 'T-1'));
    expect(await store.loadPending(EVENT)).toEqual([]); // scanOffline changes nothing
    expect(await store.appendPending(EVENT, record)).toEqual([record]);
    expect(await store.appendPending(EVENT, { ...record, ticket_code: 'changed' })).toEqual([record]);
    expect(await store.removePendingByNonces(EVENT, [])).toEqual([record]);
    expect(await store.removePendingByNonces(EVENT, [record.client_nonce])).toEqual([]);
  });

  it('without IndexedDB reads give nothing and writes fail visibly', async () => {
    const store = createOfflineStore({ indexedDB: () => undefined, originStorage: () => null });
    expect(await store.loadManifest(EVENT)).toBeNull();
    expect(await store.loadPending(EVENT)).toEqual([]);
    expect(await store.handleOfflineScan(EVENT, 'T-1')).toEqual({ kind: 'miss' });
    await expect(store.saveManifest(EVENT, manifest)).rejects.toThrow(/unavailable/);
  });
});

describe('local scans', () => {
  it('the second scan of a ticket answers with the first scan time and queues nothing', async () => {
    const { store } = await storeWithManifest();
    const first = accepted(await store.handleOfflineScan(EVENT, 'T-1'));
    const second = await store.handleOfflineScan(EVENT, 'T-1');
    expect(second).toMatchObject({ kind: 'result', pending: null, result: { result: 'already_checked_in', data: { checkin: { id: 0, checked_in_at: first.scanned_at } } } });
    expect(await store.loadPending(EVENT)).toEqual([first]);
  });

  it('two scans of one ticket racing each other admit one person', async () => {
    const { store } = await storeWithManifest();
    const outcomes = await Promise.all([store.handleOfflineScan(EVENT, 'T-2'), store.handleOfflineScan(EVENT, 'T-2')]);
    expect(outcomes.map(resultOf).sort()).toEqual(['already_checked_in', 'success']);
    expect(await store.loadPending(EVENT)).toHaveLength(1);
  });

  it('a page crash right after an acceptance loses nothing', async () => {
    const { idb, store } = await storeWithManifest();
    const record = accepted(await store.handleOfflineScan(EVENT, 'T-3'));
    // No close, no flush: the page is gone and a new one opens the same profile.
    void store;
    const afterCrash = storeOn(idb);
    expect(await afterCrash.loadPending(EVENT)).toEqual([record]);
    expect(resultOf(await afterCrash.handleOfflineScan(EVENT, 'T-3'))).toBe('already_checked_in');
  });
});

describe('upload against a queue that changes meanwhile', () => {
  it('a scan accepted during an upload stays queued', async () => {
    const { store } = await storeWithManifest();
    const first = accepted(await store.handleOfflineScan(EVENT, 'T-1'));
    const sync = heldSync(allSucceed);
    const upload = flushOfflineQueue(store, EVENT, sync.syncBatch);
    await sync.called;
    const during = accepted(await store.handleOfflineScan(EVENT, 'T-2'));
    sync.release();
    expect(await upload).toMatchObject({ sent: 1 });
    expect(sync.sent()).toEqual([first]);
    expect(await store.loadPending(EVENT)).toEqual([during]);
  });

  it.each<[string, (sent: readonly PendingCheckin[]) => SyncResult[], string[]]>([
    ['a skipped record stays', (sent) => sent.map((r, i) => ({ client_nonce: r.client_nonce, result: i === 1 ? 'skipped' : 'success' })), ['T-2']],
    ['records the answer leaves out stay', (sent) => [{ client_nonce: sent[0]!.client_nonce, result: 'success' }], ['T-2', 'T-3']],
    ['every non-skipped result removes its record', (sent) => sent.map((r, i) => ({ client_nonce: r.client_nonce, result: ['not_found', 'refunded', 'wrong_event'][i]! })), []],
    ['an answer for a nonce never sent removes nothing', () => [{ client_nonce: 'unknown', result: 'success' }], ['T-1', 'T-2', 'T-3']],
  ])('%s', async (_case, answer, left) => {
    const { store } = await storeWithManifest();
    for (const code of ['T-1', 'T-2', 'T-3']) accepted(await store.handleOfflineScan(EVENT, code));
    const sync = heldSync(answer);
    sync.release();
    await flushOfflineQueue(store, EVENT, sync.syncBatch);
    expect((await store.loadPending(EVENT)).map((r) => r.ticket_code)).toEqual(left);
  });

  it('a failed upload leaves the queue as it was', async () => {
    const { store } = await storeWithManifest();
    const record = accepted(await store.handleOfflineScan(EVENT, 'T-1'));
    const failing = async () => {
      throw new Error('Network Error');
    };
    await expect(flushOfflineQueue(store, EVENT, failing)).rejects.toThrow('Network Error');
    expect(await store.loadPending(EVENT)).toEqual([record]);
  });

  it('a removal racing appends never brings back what it removed nor drops what was added', async () => {
    const { store } = await storeWithManifest();
    const a = accepted(await store.handleOfflineScan(EVENT, 'T-1'));
    const [, , , after] = await Promise.all([
      store.removePendingByNonces(EVENT, [a.client_nonce]),
      store.handleOfflineScan(EVENT, 'T-2'),
      store.appendPending(EVENT, { ...a, client_nonce: 'late', ticket_id: 3, ticket_code: 'T-3' }),
      store.loadPending(EVENT),
    ]);
    const finalQueue = await store.loadPending(EVENT);
    expect(finalQueue.map((r) => r.ticket_code).sort()).toEqual(['T-2', 'T-3']);
    expect(after.some((r) => r.client_nonce === a.client_nonce)).toBe(false);
  });
});

describe('check-ins the service confirmed', () => {
  async function uploaded(results: (sent: readonly PendingCheckin[]) => SyncResult[]) {
    const { idb, store } = await storeWithManifest();
    const record = accepted(await store.handleOfflineScan(EVENT, 'T-1'));
    const sync = heldSync(results);
    sync.release();
    await flushOfflineQueue(store, EVENT, sync.syncBatch);
    return { idb, store, record };
  }

  it.each<[string, (sent: readonly PendingCheckin[]) => SyncResult[], (r: PendingCheckin) => { id: number; checked_in_at: string } | null]>([
    ['an applied check-in answers a rescan as used at the scan time', allSucceed, (r) => ({ id: 0, checked_in_at: r.scanned_at })],
    ['the service time and id are used when the answer carries them', (sent) => [{ client_nonce: sent[0]!.client_nonce, result: 'success', checkin: { id: 77, checked_in_at: '2025-03-01T18:00:30Z' } }], () => ({ id: 77, checked_in_at: '2025-03-01T18:00:30Z' })],
    ['a check-in the service already had counts too', (sent) => [{ client_nonce: sent[0]!.client_nonce, result: 'already_checked_in', checkin: { id: 5, checked_in_at: '2025-03-01T17:00:00Z' } }], () => ({ id: 5, checked_in_at: '2025-03-01T17:00:00Z' })],
    ['a refusal does not confirm anything, the ticket is accepted again', (sent) => [{ client_nonce: sent[0]!.client_nonce, result: 'not_found' }], () => null],
  ])('%s', async (_case, results, expected) => {
    const { idb, record } = await uploaded(results);
    // Also after a restart.
    const outcome = await storeOn(idb).handleOfflineScan(EVENT, 'T-1');
    const checkin = expected(record);
    if (checkin === null) expect(resultOf(outcome)).toBe('success');
    else expect(outcome).toMatchObject({ pending: null, result: { result: 'already_checked_in', data: { checkin } } });
  });

  it('a manifest downloaded after the confirmation supersedes it; one started before does not', async () => {
    const { store } = await uploaded(allSucceed);
    await store.saveManifest(EVENT, manifest, clock - 60_000);
    expect(resultOf(await store.scanOffline(EVENT, 'T-1'))).toBe('already_checked_in');
    await store.saveManifest(EVENT, manifest, clock + 1);
    expect(resultOf(await store.scanOffline(EVENT, 'T-1'))).toBe('success');
  });
});

describe('undo of a check-in made here', () => {
  it.each<[string, 'before' | 'during' | 'after', string, number]>([
    ['a queued record is removed', 'before', 'removed', 0],
    ['a record on its way to the service cannot be taken back', 'during', 'uploading', 1],
    ['an uploaded record is no longer queued', 'after', 'not_queued', 0],
  ])('%s', async (_case, when, expected, left) => {
    const { store } = await storeWithManifest();
    const record = accepted(await store.handleOfflineScan(EVENT, 'T-1'));
    const sync = heldSync(allSucceed);
    let upload: Promise<unknown> = Promise.resolve();
    if (when !== 'before') {
      upload = flushOfflineQueue(store, EVENT, sync.syncBatch);
      await sync.called;
    }
    if (when === 'after') {
      sync.release();
      await upload;
    }
    expect(await store.cancelPending(EVENT, record.client_nonce)).toBe(expected);
    expect(await store.loadPending(EVENT)).toHaveLength(left);
    sync.release();
    await upload;
  });
});

describe('moving data out of origin storage', () => {
  const key = (k: string) => `zentia.app.${k}`;

  function record(nonce: string, ticketId: number): PendingCheckin {
    return { client_nonce: nonce, event_uuid: EVENT, ticket_id: ticketId, ticket_code: `T-${ticketId}`, scanned_at: '2025-03-01T17:00:00.000Z', local_result: 'success' };
  }

  it('moves manifests and queues under their logical keys and frees origin storage', async () => {
    const origin = window.localStorage;
    origin.setItem(key(`scanner.offline.manifest:${EVENT}`), JSON.stringify(manifest));
    origin.setItem(key(`scanner.offline.pending:${EVENT}`), JSON.stringify([record('n1', 1)]));
    origin.setItem(key('scanner.offline.pending:broken'), '{"trunc');
    origin.setItem(key('zentia.auth.user'), '{"id":1}');

    const store = storeOn(freshIndexedDB(), origin);
    expect(await store.loadManifest(EVENT)).toEqual(manifest);
    expect(await store.loadPending(EVENT)).toEqual([record('n1', 1)]);
    expect(resultOf(await store.handleOfflineScan(EVENT, 'T-1'))).toBe('already_checked_in');
    expect(Object.keys(origin)).toEqual([key('zentia.auth.user')]);
  });

  it('merges a queue left behind by an interrupted move and keeps the newer manifest', async () => {
    const idb = freshIndexedDB();
    const store = storeOn(idb);
    const newer = manifestOf([ticket(1, 'T-1')]);
    await store.saveManifest(EVENT, newer);
    await store.appendPending(EVENT, record('n1', 1));
    await store.appendPending(EVENT, record('n2', 2));
    await store.close();

    const origin = window.localStorage;
    origin.setItem(key(`scanner.offline.manifest:${EVENT}`), JSON.stringify(manifest));
    origin.setItem(key(`scanner.offline.pending:${EVENT}`), JSON.stringify([record('n0', 3), record('n1', 1)]));
    const reopened = storeOn(idb, origin);
    expect(await reopened.loadManifest(EVENT)).toEqual(newer);
    expect((await reopened.loadPending(EVENT)).map((r) => r.client_nonce)).toEqual(['n0', 'n1', 'n2']);
    expect(origin.length).toBe(0);
  });
});
