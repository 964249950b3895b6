import { originStorage } from '../core/storage';
import { pendingCheckinSchema, type ManifestTicket, type PendingCheckin, type ScanResult } from './checkin.records';
import { dropReadableManifests, migrateFromOriginStorage, migrateKeyValueTable } from './legacyMigration';
import { decideLocally, MISS, newClientNonce, UNREADABLE, type OfflineScanOutcome, type TicketVerdict } from './localCheck';
import { deleteManifest, replaceManifest, summaryOf } from './manifestStorage';
import {
  eventRange,
  INDEXES,
  inTransaction,
  OFFLINE_DATABASE_NAME,
  openOfflineDatabase,
  readQueueCount,
  requestResult,
  STORES,
  type ConflictRow,
  type DroppedRow,
  type Durability,
  type QueueRow,
  type SummaryRow,
  type VerdictRow,
  writeQueueCount,
} from './offlineDatabase';
import type { CancelOutcome, ConflictRecord, DroppedManifest, ManifestSummary, OfflineStore, SaveManifestOptions } from './offlineStore.types';
import { deriveCodeKeys, openTicket } from './ticketSeal';
import { announceChange, type StoreChange } from './storeChanges';
import { heldNonces, uploadSteps } from './uploadSteps';

export type { CancelOutcome, ConflictRecord, ManifestSummary, OfflineStore } from './offlineStore.types';
export { UPLOAD_LEASE_MS } from './uploadSteps';

const CONFIRMING = new Set(['success', 'already_checked_in']);

export interface OfflineStoreOptions {
  /** The IndexedDB factory; none means no usable storage. */
  indexedDB?: () => IDBFactory | undefined;
  databaseName?: string;
  /** Where the first versions kept manifests and queues (none inside a worker). */
  originStorage?: () => Storage | null;
  now?: () => Date;
  nonce?: () => string;
  /**
   * Durability of queue writes. 'strict' waits until the record is on disk: an accepted ticket
   * has already let a person in.
   */
  queueDurability?: Durability;
  announce?: (change: StoreChange) => void;
}

/** What a scan decides with once its ticket is open (beside the summary and the tickets). */
const DECIDE_STORES = [STORES.queue, STORES.queueCounts, STORES.verdicts];

function toPending(row: QueueRow): PendingCheckin {
  const { client_nonce, event_uuid, ticket_id, ticket_code, scanned_at, local_result } = row;
  return { client_nonce, event_uuid, ticket_id, ticket_code, scanned_at, local_result };
}

/** A service answer older than the manifest in force is already in that manifest. */
function verdictOf(row: VerdictRow | undefined, summary: SummaryRow): TicketVerdict | null {
  if (!row || row.recorded_at < summary.taken_at) return null;
  if (row.kind === 'refused') return { kind: 'refused', result: row.result };
  if (row.kind === 'cleared') return { kind: 'cleared' };
  return { kind: 'confirmed', checkin_id: row.checkin_id, checked_in_at: row.checked_in_at ?? '' };
}

/** A ticket found by its code and opened, with the summary of the manifest it belongs to. */
interface Found {
  summary: SummaryRow;
  ticket: ManifestTicket;
}

/** How `withTicket` runs, and what it gives when the code has no ticket that opens. */
interface TicketAccess<R> {
  /** Stores the body uses besides the summaries and the tickets. */
  stores: readonly string[];
  mode: IDBTransactionMode;
  durability?: Durability;
  /** No stored manifest, or no ticket under the code. */
  missing: R;
  /** A record under the code that does not open (damaged or tampered). */
  unreadable: R;
}

/** What the seal of an event's manifest in force is known to be; a guess, checked on every read. */
interface SealGuess {
  generation: number;
  salt: Uint8Array<ArrayBuffer>;
}

export interface DeviceOfflineStore extends OfflineStore {
  /** `saveManifest` for a manifest not yet checked: an answer body's `data`, as parsed. */
  saveManifestBody(event: string, manifest: unknown, options?: SaveManifestOptions): Promise<ManifestSummary>;
}

export function createOfflineStore(options: OfflineStoreOptions = {}): DeviceOfflineStore {
  const factory = options.indexedDB ?? (() => (typeof indexedDB === 'undefined' ? undefined : indexedDB));
  const name = options.databaseName ?? OFFLINE_DATABASE_NAME;
  const origin = options.originStorage ?? originStorage;
  const now = options.now ?? (() => new Date());
  const nowMs = () => now().getTime();
  const nonce = options.nonce ?? (() => newClientNonce());
  const queueDurability = options.queueDurability ?? 'strict';
  const announce = options.announce ?? announceChange;

  let opening: Promise<IDBDatabase> | null = null;
  let closed = false;
  /** The generation and salt of each event's tickets seen last. */
  const seals = new Map<string, SealGuess>();
  let lastSeq = 0;
  // Scanning order is the time of queuing, strictly increasing within this page; windows on
  // one profile share the clock, so their records interleave in the order they were taken.
  const nextSeq = () => (lastSeq = Math.max(nowMs(), lastSeq + 0.001));

  function open(): Promise<IDBDatabase> {
    if (opening && !closed) return opening;
    const idb = factory();
    if (!idb) return Promise.reject(new Error('Offline storage is unavailable (no IndexedDB)'));
    closed = false;
    const current = openOfflineDatabase(idb, name, {
      moveLegacy: (tx) => migrateKeyValueTable(tx, nowMs()),
      dropReadable: (tx) => dropReadableManifests(tx, nowMs()),
    }).then(async (db) => {
      db.onclose = () => void (closed = true);
      const previous = db.onversionchange;
      db.onversionchange = (event) => {
        closed = true;
        previous?.call(db, event);
      };
      // Left in origin storage, the data waits for a later open; a failed move must not keep
      // the scanner from what the database already holds.
      await migrateFromOriginStorage(db, origin(), nowMs()).catch((error: unknown) => console.error('Moving check-in data out of origin storage failed', error));
      return db;
    });
    opening = current;
    // A failed open is not remembered; the next operation tries again.
    current.catch(() => {
      if (opening === current) opening = null;
    });
    return current;
  }

  /** Reads give "nothing stored" when there is no usable storage at all. */
  async function read<R>(nothing: R, body: (tx: IDBTransaction) => Promise<R>, stores: readonly string[]): Promise<R> {
    let db: IDBDatabase;
    try {
      db = await open();
    } catch {
      return nothing;
    }
    return inTransaction(db, stores, 'readonly', body);
  }

  async function write<R>(stores: readonly string[], body: (tx: IDBTransaction) => Promise<R>, durability: Durability = queueDurability): Promise<R> {
    return inTransaction(await open(), stores, 'readwrite', body, durability);
  }

  /** Reads the event's salt and generation in force; null when it has no manifest. */
  async function readSeal(db: IDBDatabase, event: string): Promise<SealGuess | null> {
    const summary = await inTransaction(db, [STORES.summaries], 'readonly', (tx) => requestResult<SummaryRow | undefined>(tx.objectStore(STORES.summaries).get(event)));
    if (!summary) return null;
    const seal = { generation: summary.generation, salt: summary.salt };
    seals.set(event, seal);
    return seal;
  }

  /**
   * Finds and opens the code's ticket and runs `body` with it, all in one transaction, so what
   * the body decides holds for the manifest the ticket came from. The lookup id and key are
   * derived before the transaction from the salt last seen for the event (synchronously: a
   * transaction commits as soon as it waits on anything but its own requests); the summary read
   * beside the ticket tells whether that salt is still the one in force, and a manifest replaced
   * since sends the lookup round once more with the new one.
   */
  async function withTicket<R>(event: string, code: string, access: TicketAccess<R>, body: (tx: IDBTransaction, found: Found) => Promise<R>): Promise<R> {
    let db: IDBDatabase;
    try {
      db = await open();
    } catch {
      return access.missing;
    }
    for (let attempt = 0; attempt < 2; attempt += 1) {
      const seal = seals.get(event) ?? (await readSeal(db, event));
      if (!seal) return access.missing;
      const keys = deriveCodeKeys(seal.salt, code);
      const done = await inTransaction(
        db,
        [STORES.summaries, STORES.tickets, ...access.stores],
        access.mode,
        async (tx): Promise<{ value: R } | null> => {
          const [summary, stored] = await Promise.all([
            requestResult<SummaryRow | undefined>(tx.objectStore(STORES.summaries).get(event)),
            requestResult<unknown>(tx.objectStore(STORES.tickets).get([event, seal.generation, keys.lookup])),
          ]);
          if (!summary) {
            seals.delete(event);
            return { value: access.missing };
          }
          if (summary.generation !== seal.generation) {
            // A new manifest came in since: its tickets lie under another salt.
            seals.set(event, { generation: summary.generation, salt: summary.salt });
            return null;
          }
          if (stored === undefined) return { value: access.missing };
          const ticket = openTicket(event, keys, code, stored);
          if (!ticket) {
            console.warn(`A stored ticket of event ${event} did not open; it is checked online when possible`);
            return { value: access.unreadable };
          }
          return { value: await body(tx, { summary, ticket }) };
        },
        access.durability,
      );
      if (done) return done.value;
    }
    return access.missing;
  }

  /**
   * The local check of one code; with `accept`, an admitted ticket is queued in the same
   * transaction that found it and saw it unused.
   */
  function check(event: string, code: string, accept: boolean): Promise<OfflineScanOutcome> {
    const access: TicketAccess<OfflineScanOutcome> = accept
      ? { stores: DECIDE_STORES, mode: 'readwrite', durability: queueDurability, missing: MISS, unreadable: UNREADABLE }
      : { stores: DECIDE_STORES, mode: 'readonly', missing: MISS, unreadable: UNREADABLE };
    return withTicket(event, code, access, async (tx, { summary, ticket }) => {
      const queue = tx.objectStore(STORES.queue);
      // Asked for at once with the rest, in case the scan admits: one round trip less then.
      const counted = accept ? readQueueCount(tx, event) : null;
      const [verdict, queued] = await Promise.all([
        requestResult<VerdictRow | undefined>(tx.objectStore(STORES.verdicts).get([event, ticket.id])),
        requestResult<QueueRow | undefined>(queue.index(INDEXES.queueByTicket).get([event, ticket.id])),
      ]);
      const outcome = decideLocally(summary, ticket, { verdict: verdictOf(verdict, summary), queued: queued ?? null }, { now: now(), nonce });
      if (accept && outcome.kind === 'result' && outcome.pending) {
        const row: QueueRow = { ...outcome.pending, seq: nextSeq() };
        queue.put(row);
        writeQueueCount(tx, event, (await counted!) + 1);
      }
      return outcome;
    });
  }

  /** The buyer is not kept beside a conflict's code: the sealed manifest names them while it is stored. */
  function withBuyers(event: string, rows: ReadonlyArray<Omit<ConflictRecord, 'buyer_name'>>): Promise<ConflictRecord[]> {
    return Promise.all(
      rows.map(async (row): Promise<ConflictRecord> => {
        const access: TicketAccess<string | null> = { stores: [], mode: 'readonly', missing: null, unreadable: null };
        const buyer = await withTicket(event, row.ticket_code, access, async (_tx, { ticket }) => ticket.order?.buyer?.name ?? null).catch(() => null);
        const { client_nonce, event_uuid, ticket_code, scanned_at, service_result, service_checked_in_at } = row;
        return { client_nonce, event_uuid, ticket_code, buyer_name: buyer, scanned_at, service_result, service_checked_in_at };
      }),
    );
  }

  const upload = uploadSteps({ write, nowMs, announce });

  async function saveManifestBody(event: string, manifest: unknown, saveOptions: SaveManifestOptions = {}): Promise<ManifestSummary> {
    const summary = await replaceManifest(await open(), event, manifest, saveOptions, nowMs);
    announce({ event, what: 'manifest' });
    return summary;
  }

  const store: DeviceOfflineStore = {
    saveManifestBody,
    async loadManifestSummary(event) {
      if (!event) return null;
      const row = await read(undefined, (tx) => requestResult<SummaryRow | undefined>(tx.objectStore(STORES.summaries).get(event)), [STORES.summaries]);
      return row ? summaryOf(row) : null;
    },

    async listManifestSummaries(account) {
      const rows = await read([], (tx) => requestResult<SummaryRow[]>(tx.objectStore(STORES.summaries).getAll()), [STORES.summaries]);
      return rows
        .filter((row) => (row.account ?? null) === account)
        .map(summaryOf).sort((a, b) => (a.next_date_start ?? '~').localeCompare(b.next_date_start ?? '~') || a.name.localeCompare(b.name));
    },

    saveManifest: saveManifestBody,

    async loadDroppedManifest(event): Promise<DroppedManifest | null> {
      if (!event) return null;
      const row = await read(undefined, (tx) => requestResult<DroppedRow | undefined>(tx.objectStore(STORES.dropped).get(event)), [STORES.dropped]);
      return row ? { event_uuid: row.event_uuid, name: row.name, dropped_at: row.dropped_at } : null;
    },

    async deleteManifest(event) {
      await deleteManifest(await open(), event, nowMs);
      announce({ event, what: 'manifest' });
    },

    async countPending(event) {
      if (!event) return 0;
      return read(0, (tx) => readQueueCount(tx, event), [STORES.queueCounts]);
    },

    async loadPending(event) {
      if (!event) return [];
      const rows = await read([], (tx) => requestResult<QueueRow[]>(tx.objectStore(STORES.queue).index(INDEXES.queueByOrder).getAll(eventRange(event))), [STORES.queue]);
      return rows.map(toPending);
    },

    async appendPending(event, record) {
      const parsed = pendingCheckinSchema.safeParse(record);
      if (!parsed.success) throw new Error('Not a queue record');
      if (parsed.data.event_uuid !== event) throw new Error(`A queue record of event ${parsed.data.event_uuid} cannot join the queue of ${event}`);
      await write([STORES.queue, STORES.queueCounts], async (tx) => {
        const queue = tx.objectStore(STORES.queue);
        const counted = readQueueCount(tx, event);
        if ((await requestResult(queue.getKey(parsed.data.client_nonce))) !== undefined) return;
        const row: QueueRow = { ...parsed.data, seq: nextSeq() };
        queue.put(row);
        writeQueueCount(tx, event, (await counted) + 1);
      });
      announce({ event, what: 'queue' });
    },

    async removePendingByNonces(event, nonces) {
      const remove = [...new Set(nonces)];
      if (remove.length === 0) return;
      await write([STORES.queue, STORES.queueCounts], async (tx) => {
        const queue = tx.objectStore(STORES.queue);
        const counted = readQueueCount(tx, event);
        const rows = await Promise.all(remove.map((n) => requestResult<QueueRow | undefined>(queue.get(n))));
        const mine = rows.filter((row) => row?.event_uuid === event);
        for (const row of mine) queue.delete(row!.client_nonce);
        if (mine.length > 0) writeQueueCount(tx, event, (await counted) - mine.length);
      });
      announce({ event, what: 'queue' });
    },

    async scanOffline(event, code) {
      if (!event) return MISS;
      return check(event, code, false);
    },

    async handleOfflineScan(event, code) {
      if (!event) return MISS;
      const outcome = await check(event, code, true);
      if (outcome.kind === 'result' && outcome.pending) announce({ event, what: 'queue' });
      return outcome;
    },

    async recordOnlineResult(event, result: ScanResult) {
      const ticket = result.data?.ticket;
      if (!event || !ticket || result.result === 'skipped') return;
      const access: TicketAccess<void> = { stores: [STORES.verdicts], mode: 'readwrite', durability: queueDurability, missing: undefined, unreadable: undefined };
      await withTicket(event, ticket.code, access, async (tx, found) => {
        // Only tickets of the stored manifest: an answer about another event's ticket says nothing here.
        if (found.ticket.id !== ticket.id) return;
        const checkin = result.data?.checkin;
        const row: VerdictRow = CONFIRMING.has(result.result)
          ? { event_uuid: event, ticket_id: ticket.id, kind: 'confirmed', result: result.result, checkin_id: checkin?.id ?? 0, checked_in_at: checkin?.checked_in_at ?? now().toISOString(), recorded_at: nowMs() }
          : { event_uuid: event, ticket_id: ticket.id, kind: 'refused', result: result.result, checkin_id: 0, checked_in_at: null, recorded_at: nowMs() };
        tx.objectStore(STORES.verdicts).put(row);
      });
    },

    async cancelCheckin(event, clientNonce): Promise<CancelOutcome> {
      const outcome = await write([STORES.queue, STORES.queueCounts, STORES.verdicts, STORES.uploads], async (tx): Promise<CancelOutcome> => {
        const queue = tx.objectStore(STORES.queue);
        const counted = readQueueCount(tx, event);
        const [row, held] = await Promise.all([requestResult<QueueRow | undefined>(queue.get(clientNonce)), heldNonces(tx.objectStore(STORES.uploads), event, nowMs(), true)]);
        if (row && row.event_uuid === event) {
          if (held.has(clientNonce)) return { kind: 'uploading' };
          queue.delete(clientNonce);
          writeQueueCount(tx, event, (await counted) - 1);
          return { kind: 'removed' };
        }
        const verdict = await requestResult<VerdictRow | undefined>(tx.objectStore(STORES.verdicts).index(INDEXES.verdictsByNonce).get(clientNonce));
        if (verdict?.event_uuid !== event) return { kind: 'not_queued' };
        if (verdict.kind === 'confirmed' && verdict.checkin_id > 0) return { kind: 'confirmed', checkinId: verdict.checkin_id };
        // The service refused it: nobody holds a check-in to undo.
        if (verdict.kind === 'refused') return { kind: 'removed' };
        return { kind: 'not_queued' };
      });
      if (outcome.kind === 'removed') announce({ event, what: 'queue' });
      return outcome;
    },

    async forgetCheckin(event, ticketId) {
      await write([STORES.summaries, STORES.verdicts], async (tx) => {
        if ((await requestResult(tx.objectStore(STORES.summaries).getKey(event))) === undefined) return;
        const row: VerdictRow = { event_uuid: event, ticket_id: ticketId, kind: 'cleared', result: 'reverted', checkin_id: 0, checked_in_at: null, recorded_at: nowMs() };
        tx.objectStore(STORES.verdicts).put(row);
      });
    },

    ...upload,
    async settleUpload(event, sent, results) {
      const { conflicts } = await upload.settleUpload(event, sent, results);
      return { conflicts: await withBuyers(event, conflicts) };
    },

    async loadConflicts(event) {
      if (!event) return [];
      const rows = await read([], (tx) => requestResult<ConflictRow[]>(tx.objectStore(STORES.conflicts).index(INDEXES.conflictsByEvent).getAll(eventRange(event))), [STORES.conflicts]);
      return withBuyers(event, rows);
    },

    async clearConflicts(event) {
      await write([STORES.conflicts], async (tx) => {
        const conflicts = tx.objectStore(STORES.conflicts);
        const keys = await requestResult(conflicts.index(INDEXES.conflictsByEvent).getAllKeys(eventRange(event)));
        for (const key of keys) conflicts.delete(key);
      });
      announce({ event, what: 'conflicts' });
    },

    async close() {
      const current = opening;
      opening = null;
      const db = await current?.catch(() => null);
      db?.close();
    },
  };
  return store;
}

/** The page's one store. */
export const offlineStore = createOfflineStore();
