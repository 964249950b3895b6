import { describe, expect, it } from 'vitest';
import type { PendingCheckin, ScanResult, SyncResult } from './checkin.records';
import type { OfflineScanOutcome } from './localCheck';
import { createOfflineStore, type DeviceOfflineStore } from './offlineStore';
import { countRows, EVENT, freshIndexedDB, legacyDatabase, manifestOf, order, rewriteRows, storedText, ticket, versionTwoDatabase } from './testFixtures';

const manifest = manifestOf([
  ticket(1, 'T-1'),
  ticket(2, 'T-2'),
  ticket(3, 'T-3'),
  ticket(4, 'T-4', { order: order({ status_id: 1 }) }),
  ticket(5, 'Mixed-5'),
  ticket(6, 'USED-6', { checkin: { id: 61, checked_in_at: '2025-03-01T16:00:00Z' } }),
]);

let clock = Date.parse('2025-03-01T18:00:00.000Z');
let counter = 0;
function storeOn(idb: IDBFactory, origin: Storage | null = null): DeviceOfflineStore {
  return createOfflineStore({
    indexedDB: () => idb,
    originStorage: () => origin,
    now: () => new Date((clock += 1000)),
    nonce: () => `00000000-0000-4000-8000-${String((counter += 1)).padStart(12, '0')}`,
    announce: () => undefined,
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
const checkinOf = (outcome: OfflineScanOutcome) => (outcome.kind === 'result' ? outcome.result.data?.checkin : undefined);

type Answer = { result: string; checkin?: { id: number; checked_in_at: string } | null };

/** Uploads what is queued as the service would answer it, through the store's upload steps. */
async function upload(store: DeviceOfflineStore, answer: (r: PendingCheckin) => Answer) {
  const sent = await store.beginUpload(EVENT, 500);
  return store.settleUpload(EVENT, sent, sent.map((r): SyncResult => ({ ...answer(r), client_nonce: r.client_nonce })));
}

const online = (id: number, code: string, result: string, checkin: { id: number; checked_in_at: string } | null = null): ScanResult => ({
  result,
  message: '',
  data: { ticket: { id, code }, checkin },
});

describe('paths that admitted one ticket twice', () => {
  // Each row: what happened to the ticket before, then the scan that must not admit it again.
  it.each<[string, (store: DeviceOfflineStore, idb: IDBFactory) => Promise<unknown>, string, string, { id: number; checked_in_at: string } | null]>([
    [
      'admitted online on this device: the manifest still showed it unused',
      (s) => s.recordOnlineResult(EVENT, online(1, 'T-1', 'success', { id: 901, checked_in_at: '2025-03-01T17:10:00Z' })),
      'T-1',
      'already_checked_in',
      { id: 901, checked_in_at: '2025-03-01T17:10:00Z' },
    ],
    [
      'found already used online: the manifest still showed it unused',
      (s) => s.recordOnlineResult(EVENT, online(1, 'T-1', 'already_checked_in', { id: 5, checked_in_at: '2025-03-01T12:00:00Z' })),
      'T-1',
      'already_checked_in',
      { id: 5, checked_in_at: '2025-03-01T12:00:00Z' },
    ],
    [
      'uploaded: its queue record left and the manifest still showed it unused',
      async (s) => {
        accepted(await s.handleOfflineScan(EVENT, 'T-2'));
        await upload(s, () => ({ result: 'success', checkin: { id: 77, checked_in_at: '2025-03-01T18:00:30Z' } }));
      },
      'T-2',
      'already_checked_in',
      { id: 77, checked_in_at: '2025-03-01T18:00:30Z' },
    ],
    [
      'refunded after the manifest was taken, refused at upload',
      async (s) => {
        accepted(await s.handleOfflineScan(EVENT, 'T-2'));
        await upload(s, () => ({ result: 'refunded' }));
      },
      'T-2',
      'refunded',
      null,
    ],
    [
      'refused online (another event), then scanned offline',
      (s) => s.recordOnlineResult(EVENT, online(3, 'T-3', 'wrong_event')),
      'T-3',
      'wrong_event',
      null,
    ],
    [
      'typed in lower case: an exact code match missed the queued scan',
      (s) => s.handleOfflineScan(EVENT, 'MIXED-5'),
      'mixed-5',
      'already_checked_in',
      { id: 0, checked_in_at: '' },
    ],
    [
      'accepted in another tab: each tab checked its own copy in memory',
      async (_s, idb) => accepted(await storeOn(idb).handleOfflineScan(EVENT, 'T-3')),
      'T-3',
      'already_checked_in',
      { id: 0, checked_in_at: '' },
    ],
    [
      'accepted, then the page crashed before anything was flushed',
      async (_s, idb) => {
        const crashed = storeOn(idb);
        accepted(await crashed.handleOfflineScan(EVENT, 'T-1'));
        // No close: the next page opens the same profile.
      },
      'T-1',
      'already_checked_in',
      { id: 0, checked_in_at: '' },
    ],
  ])('%s', async (_case, before, code, expected, checkin) => {
    const { idb, store } = await storeWithManifest();
    await before(store, idb);
    // Also from a restarted page.
    for (const scanner of [store, storeOn(idb)]) {
      const outcome = await scanner.handleOfflineScan(EVENT, code);
      expect(resultOf(outcome)).toBe(expected);
      expect(outcome).toMatchObject({ pending: null });
      if (checkin && checkin.checked_in_at) expect(checkinOf(outcome)).toMatchObject(checkin);
      else if (checkin) expect(checkinOf(outcome)).toMatchObject({ id: 0 });
    }
    expect(await store.countPending(EVENT)).toBeLessThanOrEqual(1);
  });

  it('two scans of one ticket racing each other admit one person', async () => {
    const { idb, store } = await storeWithManifest();
    const other = storeOn(idb);
    const outcomes = await Promise.all([store.handleOfflineScan(EVENT, 'T-2'), other.handleOfflineScan(EVENT, 't-2'), store.handleOfflineScan(EVENT, 'T-2')]);
    expect(outcomes.map(resultOf).sort()).toEqual(['already_checked_in', 'already_checked_in', 'success']);
    expect(await store.countPending(EVENT)).toBe(1);
  });
});

describe('what the service said, and what is not remembered', () => {
  it.each<[string, ScanResult, string]>([
    ['an answer without a ticket', { result: 'not_found', message: '', data: null }, 'success'],
    ['a ticket of another event with the same code', online(999, 'T-1', 'success', { id: 1, checked_in_at: 'x' }), 'success'],
    ['a code not in the manifest', online(1, 'NOPE', 'success', { id: 1, checked_in_at: 'x' }), 'success'],
  ])('%s changes nothing', async (_case, answer, expected) => {
    const { store } = await storeWithManifest();
    await store.recordOnlineResult(EVENT, answer);
    expect(resultOf(await store.scanOffline(EVENT, 'T-1'))).toBe(expected);
  });

  it('an online undo lets the ticket in again, also one the manifest shows used', async () => {
    const { store } = await storeWithManifest();
    await store.recordOnlineResult(EVENT, online(1, 'T-1', 'success', { id: 9, checked_in_at: '2025-03-01T17:00:00Z' }));
    await store.forgetCheckin(EVENT, 1);
    await store.forgetCheckin(EVENT, 6);
    expect(resultOf(await store.scanOffline(EVENT, 'T-1'))).toBe('success');
    expect(resultOf(await store.scanOffline(EVENT, 'USED-6'))).toBe('success');
  });

  it('a manifest downloaded after an answer supersedes it; one whose download began before does not', async () => {
    const { store } = await storeWithManifest();
    await store.recordOnlineResult(EVENT, online(1, 'T-1', 'refunded'));
    await store.saveManifest(EVENT, manifest, { downloadStartedAt: clock - 60_000 });
    expect(resultOf(await store.scanOffline(EVENT, 'T-1'))).toBe('refunded');
    await store.saveManifest(EVENT, manifest, { downloadStartedAt: clock + 1 });
    expect(resultOf(await store.scanOffline(EVENT, 'T-1'))).toBe('success');
  });
});

describe('manifests', () => {
  it('keeps the summary and the queue across a restart; a new manifest leaves the queue alone', async () => {
    const { idb, store } = await storeWithManifest();
    const record = accepted(await store.handleOfflineScan(EVENT, 'T-1'));
    await store.close();

    const restarted = storeOn(idb);
    expect(await restarted.loadManifestSummary(EVENT)).toEqual({
      event_uuid: EVENT,
      name: 'Spring Gala',
      next_date_start: null,
      ticket_count: 6,
      synced_at: manifest.synced_at,
      stats: manifest.stats,
    });
    await restarted.saveManifest(EVENT, manifestOf([ticket(1, 'T-1')]), { nextDateStart: '2025-03-02T18:00:00Z' });
    expect(await restarted.loadPending(EVENT)).toEqual([record]);
    expect(await restarted.listManifestSummaries(null)).toMatchObject([{ event_uuid: EVENT, ticket_count: 1, next_date_start: '2025-03-02T18:00:00Z' }]);
    expect(resultOf(await restarted.scanOffline(EVENT, 'T-2'))).toBe('miss');
    // The replaced generation's tickets are gone.
    expect(await countRows(idb, 'tickets')).toBe(1);
  });

  // These seal a few thousand tickets: seconds on a busy machine.
  it('scans keep the old manifest while a new one is written, and switch to it at once', { timeout: 30_000 }, async () => {
    const { store } = await storeWithManifest();
    const big = manifestOf(Array.from({ length: 2500 }, (_, i) => ticket(1000 + i, `NEW-${i}`)));
    const during: string[] = [];
    await store.saveManifest(EVENT, big, {
      onProgress: (stored, total) => {
        if (stored < total) void store.scanOffline(EVENT, 'T-1').then((o) => during.push(resultOf(o)));
      },
    });
    expect(during.length).toBeGreaterThan(0);
    expect(new Set(during)).toEqual(new Set(['success']));
    expect(resultOf(await store.scanOffline(EVENT, 'T-1'))).toBe('miss');
    expect(resultOf(await store.scanOffline(EVENT, 'new-2499'))).toBe('success');
  });

  it.each<[string, unknown]>([
    ['a malformed ticket in the last chunk', manifestOf([...Array.from({ length: 1500 }, (_, i) => ticket(i + 10, `X-${i}`)), { id: 'one' } as never])],
    ['no tickets list', { event: { uuid: EVENT, name: 'x' }, stats: manifest.stats, synced_at: 'x' }],
  ])('%s fails the save and keeps the earlier manifest', { timeout: 30_000 }, async (_case, broken) => {
    const { idb, store } = await storeWithManifest();
    await expect(store.saveManifestBody(EVENT, broken)).rejects.toThrow(/malformed/);
    expect(resultOf(await store.scanOffline(EVENT, 'T-1'))).toBe('success');
    expect(await countRows(idb, 'tickets')).toBe(6);
  });

  it('the first ticket with a code wins, whatever its letter case', async () => {
    const store = storeOn(freshIndexedDB());
    const summary = await store.saveManifest(EVENT, manifestOf([ticket(1, 'dup'), ticket(2, 'DUP', { order: order({ is_refunded: true }) })]));
    expect(summary.ticket_count).toBe(1);
    expect(await store.scanOffline(EVENT, 'Dup')).toMatchObject({ result: { result: 'success', data: { ticket: { id: 1 } } } });
  });

  // A scanner derives the lookup id from the salt it saw last; another window may have replaced
  // or removed that manifest since, and the scan must answer from what is in force.
  it.each<[string, (other: DeviceOfflineStore) => Promise<unknown>, string, string]>([
    ['replaced: a ticket of the new one is admitted', (other) => other.saveManifest(EVENT, manifestOf([ticket(2, 'T-2'), ticket(9, 'T-9')])), 't-9', 'success'],
    ['replaced: a ticket both hold is admitted once', (other) => other.saveManifest(EVENT, manifestOf([ticket(2, 'T-2'), ticket(9, 'T-9')])), 'T-2', 'success'],
    ['replaced: a ticket only the old one held is not found', (other) => other.saveManifest(EVENT, manifestOf([ticket(2, 'T-2'), ticket(9, 'T-9')])), 'T-3', 'miss'],
    ['deleted', (other) => other.deleteManifest(EVENT), 'T-2', 'miss'],
  ])('a manifest %s by another window since this scanner last looked', async (_case, change, code, expected) => {
    const { idb, store } = await storeWithManifest();
    expect(resultOf(await store.scanOffline(EVENT, 'T-1'))).toBe('success');
    await change(storeOn(idb));
    expect(resultOf(await store.handleOfflineScan(EVENT, code))).toBe(expected);
    expect(await store.countPending(EVENT)).toBe(expected === 'success' ? 1 : 0);
    if (expected === 'success') expect(resultOf(await store.handleOfflineScan(EVENT, code))).toBe('already_checked_in');
  });

  it('offers each account only the manifests it downloaded; the queue of another stays', async () => {
    const idb = freshIndexedDB();
    const store = storeOn(idb);
    await store.saveManifest(EVENT, manifest, { account: 'organizer:1' });
    await store.saveManifest('ev-0002', manifestOf([ticket(9, 'B-9')], 'ev-0002'), { account: 'organizer:2' });
    const record = accepted(await store.handleOfflineScan(EVENT, 'T-1'));
    expect((await store.listManifestSummaries('organizer:1')).map((s) => s.event_uuid)).toEqual([EVENT]);
    expect((await store.listManifestSummaries('organizer:2')).map((s) => s.event_uuid)).toEqual(['ev-0002']);
    expect(await store.listManifestSummaries(null)).toEqual([]);
    expect(await store.loadPending(EVENT)).toEqual([record]);
  });

  it('reads nothing for an empty or unknown event, or a deleted manifest', async () => {
    const { store } = await storeWithManifest();
    expect(await store.loadManifestSummary('')).toBeNull();
    expect(await store.loadManifestSummary('other')).toBeNull();
    expect(await store.countPending('other')).toBe(0);
    await store.deleteManifest(EVENT);
    expect(await store.loadManifestSummary(EVENT)).toBeNull();
    expect(await store.listManifestSummaries(null)).toEqual([]);
    expect(resultOf(await store.handleOfflineScan(EVENT, 'T-1'))).toBe('miss');
  });

  it('without IndexedDB reads give nothing and writes fail visibly', async () => {
    const store = createOfflineStore({ indexedDB: () => undefined, originStorage: () => null });
    expect(await store.loadManifestSummary(EVENT)).toBeNull();
    expect(await store.listManifestSummaries(null)).toEqual([]);
    expect(await store.countPending(EVENT)).toBe(0);
    expect(await store.handleOfflineScan(EVENT, 'T-1')).toEqual({ kind: 'miss' });
    await expect(store.saveManifest(EVENT, manifest)).rejects.toThrow(/unavailable/);
  });
});

describe('the queue', () => {
  const record = (nonce: string, ticketId: number, over: Partial<PendingCheckin> = {}): PendingCheckin => ({
    client_nonce: nonce,
    event_uuid: EVENT,
    ticket_id: ticketId,
    ticket_code: `T-${ticketId}`,
    scanned_at: '2025-03-01T17:00:00.000Z',
    local_result: 'success',
    ...over,
  });

  it('keeps scanning order, ignores a nonce already queued and removes by nonce', async () => {
    const { store } = await storeWithManifest();
    await store.appendPending(EVENT, record('b', 2));
    await store.appendPending(EVENT, record('a', 1));
    await store.appendPending(EVENT, record('b', 3, { ticket_code: 'changed' }));
    expect((await store.loadPending(EVENT)).map((r) => r.client_nonce)).toEqual(['b', 'a']);
    await store.removePendingByNonces(EVENT, []);
    await store.removePendingByNonces(EVENT, new Set(['b', 'unknown']));
    expect((await store.loadPending(EVENT)).map((r) => r.ticket_code)).toEqual(['T-1']);
    expect(await store.countPending(EVENT)).toBe(1);
    await store.removePendingByNonces(EVENT, ['a']);
    expect(await store.countPending(EVENT)).toBe(0);
  });

  it.each<[string, unknown]>([
    ['another event', record('x', 1, { event_uuid: 'other' })],
    ['no nonce', { ...record('x', 1), client_nonce: undefined }],
    ['a refusal', { ...record('x', 1), local_result: 'refunded' }],
  ])('refuses a record of %s at the door, not on a later read', async (_case, bad) => {
    const { store } = await storeWithManifest();
    await expect(store.appendPending(EVENT, bad as PendingCheckin)).rejects.toThrow();
    expect(await store.countPending(EVENT)).toBe(0);
  });
});

describe('upload steps', () => {
  it.each<[string, (sent: readonly PendingCheckin[]) => SyncResult[], string[]]>([
    ['a skipped record stays', (sent) => sent.map((r, i) => ({ client_nonce: r.client_nonce, result: i === 1 ? 'skipped' : 'success' })), ['T-2']],
    ['records the answer leaves out stay', (sent) => [{ client_nonce: sent[0]!.client_nonce, result: 'success' }], ['T-2', 'T-3']],
    ['every other result removes its record', (sent) => sent.map((r, i) => ({ client_nonce: r.client_nonce, result: ['not_found', 'refunded', 'wrong_event'][i]! })), []],
    ['an answer for a nonce never sent removes nothing', () => [{ client_nonce: 'unknown', result: 'success' }], ['T-1', 'T-2', 'T-3']],
  ])('%s', async (_case, answer, left) => {
    const { store } = await storeWithManifest();
    for (const code of ['T-1', 'T-2', 'T-3']) accepted(await store.handleOfflineScan(EVENT, code));
    const sent = await store.beginUpload(EVENT, 500);
    await store.settleUpload(EVENT, sent, answer(sent));
    expect((await store.loadPending(EVENT)).map((r) => r.ticket_code)).toEqual(left);
    expect(await store.countPending(EVENT)).toBe(left.length);
    // What stays is free again: the next upload takes it.
    expect((await store.beginUpload(EVENT, 500)).map((r) => r.ticket_code)).toEqual(left);
  });

  it('a record held by one upload is not taken by another until it is given back or its lease ends', async () => {
    const { store } = await storeWithManifest();
    for (const code of ['T-1', 'T-2', 'T-3']) accepted(await store.handleOfflineScan(EVENT, code));
    const first = await store.beginUpload(EVENT, 2, 60_000);
    expect(first.map((r) => r.ticket_code)).toEqual(['T-1', 'T-2']);
    expect((await store.beginUpload(EVENT, 2, 60_000)).map((r) => r.ticket_code)).toEqual(['T-3']);
    expect(await store.beginUpload(EVENT, 2, 60_000)).toEqual([]);
    await store.abandonUpload(EVENT, [first[0]!.client_nonce]);
    expect((await store.beginUpload(EVENT, 2, 60_000)).map((r) => r.ticket_code)).toEqual(['T-1']);
    clock += 61_000;
    expect((await store.beginUpload(EVENT, 5)).map((r) => r.ticket_code)).toEqual(['T-1', 'T-2', 'T-3']);
  });

  it('keeps the conflicts of an upload with the buyer and both times, until cleared', async () => {
    const { store } = await storeWithManifest();
    const a = accepted(await store.handleOfflineScan(EVENT, 'T-1'));
    accepted(await store.handleOfflineScan(EVENT, 'T-2'));
    const b = accepted(await store.handleOfflineScan(EVENT, 'T-3'));
    const answers: Record<string, Answer> = {
      'T-1': { result: 'already_checked_in', checkin: { id: 3, checked_in_at: '2025-03-01T17:30:00Z' } },
      'T-2': { result: 'success' },
      'T-3': { result: 'wrong_event' },
    };
    const { conflicts } = await upload(store, (r) => answers[r.ticket_code]!);
    const expected = [
      { client_nonce: a.client_nonce, ticket_code: 'T-1', buyer_name: 'Ana Petrović', scanned_at: a.scanned_at, service_result: 'already_checked_in', service_checked_in_at: '2025-03-01T17:30:00Z' },
      { client_nonce: b.client_nonce, ticket_code: 'T-3', buyer_name: 'Ana Petrović', scanned_at: b.scanned_at, service_result: 'wrong_event', service_checked_in_at: null },
    ];
    expect(conflicts).toMatchObject(expected);
    expect(await store.loadConflicts(EVENT)).toMatchObject(expected);
    await store.clearConflicts(EVENT);
    expect(await store.loadConflicts(EVENT)).toEqual([]);
  });
});

describe('undo of a check-in made here', () => {
  it.each<[string, (store: DeviceOfflineStore) => Promise<unknown>, string, number]>([
    ['still queued: removed', async () => undefined, 'removed', 0],
    ['held by an upload: it must be undone online', (s) => s.beginUpload(EVENT, 500), 'uploading', 1],
    ['given back by a failed upload: removed', async (s) => s.abandonUpload(EVENT, (await s.beginUpload(EVENT, 500)).map((r) => r.client_nonce)), 'removed', 0],
    ['applied by the service: undo online with its id', (s) => upload(s, () => ({ result: 'success', checkin: { id: 4242, checked_in_at: 'x' } })), 'confirmed', 0],
    ['refused by the service: nothing to undo', (s) => upload(s, () => ({ result: 'refunded' })), 'removed', 0],
    ['found used by someone else: not this scan to revert', (s) => upload(s, () => ({ result: 'already_checked_in', checkin: { id: 1, checked_in_at: 'x' } })), 'not_queued', 0],
  ])('%s', async (_case, before, expected, left) => {
    const { store } = await storeWithManifest();
    const record = accepted(await store.handleOfflineScan(EVENT, 'T-1'));
    await before(store);
    const outcome = await store.cancelCheckin(EVENT, record.client_nonce);
    expect(outcome.kind).toBe(expected);
    if (outcome.kind === 'confirmed') expect(outcome.checkinId).toBe(4242);
    expect(await store.countPending(EVENT)).toBe(left);
  });

  it.each([
    ['the undo starts first', true],
    ['the upload starts first', false],
  ])('against an upload starting at the same moment (%s): removed before it is read, or refused while it is sent', async (_case, undoFirst) => {
    for (let round = 0; round < 10; round += 1) {
      const { idb, store } = await storeWithManifest();
      const otherTab = storeOn(idb);
      const record = accepted(await store.handleOfflineScan(EVENT, 'T-1'));
      const undo = () => store.cancelCheckin(EVENT, record.client_nonce);
      const begin = () => otherTab.beginUpload(EVENT, 500);
      const [undone, sent] = undoFirst ? await Promise.all([undo(), begin()]) : await Promise.all([begin(), undo()]).then(([b, u]) => [u, b] as const);
      const wasSent = sent.some((r) => r.client_nonce === record.client_nonce);
      expect(undone.kind).toBe(wasSent ? 'uploading' : 'removed');
      // Never gone from the queue while the service may record it.
      expect(await store.countPending(EVENT)).toBe(wasSent ? 1 : 0);
    }
  });
});

describe('tickets sealed at rest', () => {
  const attendees = manifestOf([
    ticket(1, 'ZT-SEALED-1', { order: order({ signature: 'sig-secret', buyer: { name: 'Marija Jovanović', email: 'marija@example.test' } }) }),
    ticket(2, 'ZT-SEALED-2', { order: order({ buyer: { name: 'Petar Ilić', email: 'petar.ilic@example.test' } }) }),
    ticket(3, 'ZT-NO-ORDER', { order: null }),
  ]);

  it('the stored database names no attendee, order or code; what the door needs without a code stays', async () => {
    const idb = freshIndexedDB();
    const store = storeOn(idb);
    await store.saveManifest(EVENT, attendees);
    const text = await storedText(idb);
    for (const clear of ['Marija', 'Jovanović', 'marija@example.test', 'Petar Ilić', 'petar.ilic@example.test', 'sig-secret', 'ZT-SEALED', 'ZT-NO-ORDER']) {
      expect(text).not.toContain(clear);
    }
    // The event, its counters and its ticket count are not personal; the status bar reads them unopened.
    expect(text).toContain('Spring Gala');
    expect(await store.loadManifestSummary(EVENT)).toMatchObject({ ticket_count: 3, stats: attendees.stats });
    // A scan opens its own ticket, whatever the case and spaces it comes with.
    expect(await store.scanOffline(EVENT, ' zt-sealed-1 ')).toMatchObject({ result: { result: 'success', data: { order: { buyer: { name: 'Marija Jovanović' } } } } });
  });

  it('a ticket whose record does not open is not found here, is never admitted, and spoils nothing else', async () => {
    const idb = freshIndexedDB();
    const store = storeOn(idb);
    await store.saveManifest(EVENT, attendees);
    let damaged: IDBValidKey | null = null;
    expect(
      await rewriteRows(idb, 'tickets', (value, key) => {
        if (damaged) return undefined;
        damaged = key;
        const row = value as { box: ArrayBuffer };
        const bytes = new Uint8Array(row.box.slice(0));
        bytes[5] = bytes[5]! ^ 0xff;
        return { ...row, box: bytes.buffer };
      }),
    ).toBe(1);
    const outcomes = await Promise.all(attendees.tickets.map((t) => store.handleOfflineScan(EVENT, t.code)));
    expect(outcomes.filter((o) => o.kind === 'miss')).toEqual([{ kind: 'miss', unreadable: true }]);
    expect(outcomes.filter((o) => o.kind === 'result').map((o) => resultOf(o))).toEqual(['success', 'success']);
    expect(await store.countPending(EVENT)).toBe(2);
    // An unknown code is a plain miss, not an unreadable one.
    expect(await store.scanOffline(EVENT, 'ZT-NOBODY')).toEqual({ kind: 'miss' });
  });

  it('a record swapped under another ticket’s place does not open there', async () => {
    const idb = freshIndexedDB();
    const store = storeOn(idb);
    await store.saveManifest(EVENT, attendees);
    const rows: unknown[] = [];
    await rewriteRows(idb, 'tickets', (value) => void rows.push(value));
    // Every record moves one place on: each code now finds another ticket's box.
    let at = 0;
    await rewriteRows(idb, 'tickets', () => rows[(at += 1) % rows.length]);
    for (const t of attendees.tickets) expect(await store.handleOfflineScan(EVENT, t.code)).toEqual({ kind: 'miss', unreadable: true });
    expect(await store.countPending(EVENT)).toBe(0);
  });

  it('an answer of the service and the conflicts of an upload find their sealed ticket by its code', async () => {
    const { store } = await storeWithManifest();
    await store.recordOnlineResult(EVENT, online(2, 't-2', 'refunded'));
    expect(resultOf(await store.scanOffline(EVENT, 'T-2'))).toBe('refunded');
    // An answer naming a code of this manifest with another ticket's id says nothing here.
    await store.recordOnlineResult(EVENT, online(99, 'T-3', 'refunded'));
    expect(resultOf(await store.scanOffline(EVENT, 'T-3'))).toBe('success');
  });
});

describe('data of earlier versions', () => {
  const key = (k: string) => `zentia.app.${k}`;
  const record = (nonce: string, ticketId: number): PendingCheckin => ({
    client_nonce: nonce,
    event_uuid: EVENT,
    ticket_id: ticketId,
    ticket_code: `T-${ticketId}`,
    scanned_at: '2025-03-01T17:00:00.000Z',
    local_result: 'success',
  });

  it('moves the queue and answers of version 1, removes its readable manifest and asks for a new download', async () => {
    const idb = freshIndexedDB();
    await legacyDatabase(idb, {
      [`scanner.offline.manifest:${EVENT}`]: manifest,
      [`scanner.offline.pending:${EVENT}`]: [record('n1', 1), { broken: true }, record('n2', 2)],
      [`scanner.offline.confirmed:${EVENT}`]: { 3: { ticket_id: 3, checkin_id: 55, checked_in_at: '2025-03-01T16:30:00Z', confirmed_at: 1 } },
    });
    const store = storeOn(idb);
    expect((await store.loadPending(EVENT)).map((r) => r.client_nonce)).toEqual(['n1', 'n2']);
    expect(await countRows(idb, 'verdicts')).toBe(1);
    expect(await store.loadManifestSummary(EVENT)).toBeNull();
    expect(await store.loadDroppedManifest(EVENT)).toMatchObject({ event_uuid: EVENT, name: 'Spring Gala' });
    expect(await storedText(idb)).not.toContain('ana@example.test');

    // Downloaded again: the word goes, and the moved queue still counts.
    await store.saveManifest(EVENT, manifest);
    expect(await store.loadDroppedManifest(EVENT)).toBeNull();
    expect(resultOf(await store.handleOfflineScan(EVENT, 'T-1'))).toBe('already_checked_in');
    expect(resultOf(await store.handleOfflineScan(EVENT, 'T-4'))).toBe('miss');
    // New scans queue after the moved ones.
    accepted(await store.handleOfflineScan(EVENT, 'MIXED-5'));
    expect((await store.loadPending(EVENT)).map((r) => r.client_nonce)).toEqual(['n1', 'n2', expect.any(String)]);
    expect(await store.countPending(EVENT)).toBe(3);
  });

  it('upgrades version 2: readable tickets and buyer names go, the queue, answers and conflicts stay', async () => {
    const idb = freshIndexedDB();
    const queued = { ...record('n1', 1), seq: 1 };
    await versionTwoDatabase(idb, {
      manifest,
      queue: [queued],
      verdicts: [{ event_uuid: EVENT, ticket_id: 3, kind: 'confirmed', result: 'success', checkin_id: 55, checked_in_at: '2025-03-01T16:30:00Z', recorded_at: 1 }],
      conflicts: [{ client_nonce: 'n0', event_uuid: EVENT, ticket_code: 'T-2', buyer_name: 'Ana Petrović', scanned_at: '2025-03-01T16:00:00.000Z', service_result: 'refunded', service_checked_in_at: null }],
    });
    expect(await storedText(idb)).toContain('Ana Petrović');

    const store = storeOn(idb);
    expect(await store.loadManifestSummary(EVENT)).toBeNull();
    expect(await store.loadDroppedManifest(EVENT)).toMatchObject({ name: 'Spring Gala' });
    expect(await store.listManifestSummaries(null)).toEqual([]);
    expect(await store.loadPending(EVENT)).toEqual([record('n1', 1)]);
    expect(await store.countPending(EVENT)).toBe(1);
    expect(await store.loadConflicts(EVENT)).toMatchObject([{ client_nonce: 'n0', ticket_code: 'T-2', buyer_name: null, service_result: 'refunded' }]);
    expect(await countRows(idb, 'verdicts')).toBe(1);
    expect(await countRows(idb, 'tickets')).toBe(0);
    const text = await storedText(idb);
    for (const clear of ['Ana Petrović', 'ana@example.test', 'sig-1']) expect(text).not.toContain(clear);

    // The queued scan still uploads, and a new download names the conflict's buyer again.
    expect((await store.beginUpload(EVENT, 500)).map((r) => r.client_nonce)).toEqual(['n1']);
    await store.saveManifest(EVENT, manifest);
    expect(await store.loadConflicts(EVENT)).toMatchObject([{ buyer_name: 'Ana Petrović' }]);
  });

  it('moves manifests and queues out of origin storage and frees it; a queue merges by nonce, a newer manifest stays', async () => {
    const idb = freshIndexedDB();
    const first = storeOn(idb);
    await first.saveManifest(EVENT, manifestOf([ticket(1, 'T-1')]));
    await first.appendPending(EVENT, record('n1', 1));
    await first.close();

    const origin = window.localStorage;
    origin.clear();
    origin.setItem(key(`scanner.offline.manifest:${EVENT}`), JSON.stringify(manifest));
    origin.setItem(key(`scanner.offline.pending:${EVENT}`), JSON.stringify([record('n0', 3), record('n1', 1)]));
    origin.setItem(key('scanner.offline.pending:broken'), '{"trunc');
    origin.setItem(key('zentia.auth.user'), '{"id":1}');
    const reopened = storeOn(idb, origin);
    expect((await reopened.loadPending(EVENT)).map((r) => r.client_nonce)).toEqual(['n0', 'n1']);
    expect(await reopened.countPending(EVENT)).toBe(2);
    expect((await reopened.loadManifestSummary(EVENT))?.ticket_count).toBe(1);
    expect(Object.keys(origin)).toEqual([key('zentia.auth.user')]);
    origin.clear();
  });
});
