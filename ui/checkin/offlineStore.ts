import { originStorage } from '../core/storage';
import {
  confirmedCheckinSchema,
  type CheckinManifest,
  type ConfirmedCheckin,
  type PendingCheckin,
  type SyncResult,
} from './checkin.records';
import { decideLocally, indexManifest, MISS, newClientNonce, type IndexedManifest, type OfflineScanOutcome } from './localCheck';
import { openKeyValueDatabase, type KeyValueDatabase } from '../core/storage/keyValueDatabase';
import { MANIFEST_KEY_PREFIX, migrateFromOriginStorage, PENDING_KEY_PREFIX } from './originMigration';

export const CONFIRMED_KEY_PREFIX = 'scanner.offline.confirmed:';
export const OFFLINE_DATABASE_NAME = 'zentia.checkin';

const manifestKey = (event: string) => MANIFEST_KEY_PREFIX + event;
const pendingKey = (event: string) => PENDING_KEY_PREFIX + event;
const confirmedKey = (event: string) => CONFIRMED_KEY_PREFIX + event;

// Queue changes wait for the disk: an accepted ticket has already let a person in.
const QUEUE_WRITE = { durability: 'strict' } as const;

export type ConfirmedMap = Record<string, ConfirmedCheckin>;

/** What undoing a check-in made here found: still queued (now removed), or already gone to the service. */
export type CancelOutcome = 'removed' | 'uploading' | 'not_queued';

export interface OfflineStoreOptions {
  /** The IndexedDB factory; none means no usable storage. */
  indexedDB?: () => IDBFactory | undefined;
  databaseName?: string;
  /** Where earlier versions kept manifests and queues. */
  originStorage?: () => Storage | null;
  now?: () => Date;
  nonce?: () => string;
}

// The database holds only what this module wrote (validated on the way in), so reads use
// cheap shape checks: a full schema walk of a long queue on every append costs tens of ms.
function isPendingCheckin(item: unknown): item is PendingCheckin {
  if (typeof item !== 'object' || item === null) return false;
  const r = item as Record<string, unknown>;
  return (
    typeof r.client_nonce === 'string' &&
    typeof r.event_uuid === 'string' &&
    typeof r.ticket_id === 'number' &&
    typeof r.ticket_code === 'string' &&
    typeof r.scanned_at === 'string' &&
    r.local_result === 'success'
  );
}

function readQueue(value: unknown): PendingCheckin[] {
  return Array.isArray(value) ? value.filter(isPendingCheckin) : [];
}

function readManifest(value: unknown): CheckinManifest | null {
  if (typeof value !== 'object' || value === null) return null;
  const m = value as Partial<CheckinManifest>;
  const ok = Array.isArray(m.tickets) && typeof m.event?.uuid === 'string' && typeof m.synced_at === 'string';
  return ok ? (value as CheckinManifest) : null;
}

function readConfirmed(value: unknown): ConfirmedMap {
  if (typeof value !== 'object' || value === null || Array.isArray(value)) return {};
  const out: ConfirmedMap = {};
  for (const [ticketId, item] of Object.entries(value)) {
    const parsed = confirmedCheckinSchema.safeParse(item);
    if (parsed.success) out[ticketId] = parsed.data;
  }
  return out;
}

const CONFIRMING = new Set(['success', 'already_checked_in']);

export function createOfflineStore(options: OfflineStoreOptions = {}) {
  const factory = options.indexedDB ?? (() => (typeof indexedDB === 'undefined' ? undefined : indexedDB));
  const name = options.databaseName ?? OFFLINE_DATABASE_NAME;
  const origin = options.originStorage ?? originStorage;
  const now = options.now ?? (() => new Date());
  const nonce = options.nonce ?? (() => newClientNonce());

  let opening: Promise<KeyValueDatabase> | null = null;
  const manifests = new Map<string, Promise<IndexedManifest | null>>();
  const uploading = new Map<string, number>();

  function open(): Promise<KeyValueDatabase> {
    const current = opening;
    if (!current) return start(null);
    return current.then(
      (db) => (db.closed ? start(current) : db),
      () => start(current),
    );
  }

  /** Opens anew unless another caller already replaced the failed or closed connection. */
  function start(stale: Promise<KeyValueDatabase> | null): Promise<KeyValueDatabase> {
    if (opening !== stale && opening) return opening;
    manifests.clear();
    const idb = factory();
    opening = idb
      ? openKeyValueDatabase(idb, name).then(async (db) => {
          // Data left in origin storage stays there until a later open moves it; a failed move
          // must not keep the scanner from the data it already has here.
          await migrateFromOriginStorage(db, origin()).catch(() => 0);
          return db;
        })
      : Promise.reject(new Error('Offline storage is unavailable (no IndexedDB)'));
    return opening;
  }

  /** Reads give "nothing stored" when there is no usable storage at all. */
  async function read(keys: string[]): Promise<unknown[]> {
    let db: KeyValueDatabase;
    try {
      db = await open();
    } catch {
      return keys.map(() => undefined);
    }
    return db.getMany(keys);
  }

  function loadIndexed(event: string): Promise<IndexedManifest | null> {
    if (!event) return Promise.resolve(null);
    let cached = manifests.get(event);
    if (!cached) {
      cached = read([manifestKey(event)]).then(([value]) => {
        const manifest = readManifest(value);
        return manifest ? indexManifest(manifest) : null;
      });
      manifests.set(event, cached);
      // A failed read is not remembered; the next scan tries again.
      cached.catch(() => manifests.delete(event));
    }
    return cached;
  }

  async function changeQueue<R>(event: string, change: (queue: PendingCheckin[]) => { queue: PendingCheckin[] | null; result: R }): Promise<R> {
    const db = await open();
    return db.transact(
      [pendingKey(event)],
      ([value]) => {
        const decided = change(readQueue(value));
        return { writes: new Map(decided.queue ? [[pendingKey(event), decided.queue]] : []), result: decided.result };
      },
      QUEUE_WRITE,
    );
  }

  const store = {
    async loadManifest(event: string): Promise<CheckinManifest | null> {
      return (await loadIndexed(event))?.manifest ?? null;
    },

    /**
     * Replaces the event's manifest; the queue is untouched. `downloadStartedAt` (ms) drops the
     * service confirmations received before the download began: the new manifest shows those
     * tickets as they are now (checked in, or reverted online since).
     */
    async saveManifest(event: string, manifest: CheckinManifest, downloadStartedAt?: number): Promise<void> {
      const db = await open();
      await db.transact([confirmedKey(event)], ([value]) => {
        const writes = new Map<string, unknown>([[manifestKey(event), manifest]]);
        if (downloadStartedAt !== undefined) {
          const confirmed = readConfirmed(value);
          const kept = Object.fromEntries(Object.entries(confirmed).filter(([, c]) => c.confirmed_at >= downloadStartedAt));
          if (Object.keys(kept).length !== Object.keys(confirmed).length) writes.set(confirmedKey(event), kept);
        }
        return { writes, result: undefined };
      });
      manifests.set(event, Promise.resolve(indexManifest(manifest)));
    },

    async deleteManifest(event: string): Promise<void> {
      const db = await open();
      await db.transact([], () => ({ writes: new Map([[manifestKey(event), undefined]]), result: undefined }));
      manifests.set(event, Promise.resolve(null));
    },

    async loadPending(event: string): Promise<PendingCheckin[]> {
      if (!event) return [];
      const [value] = await read([pendingKey(event)]);
      return readQueue(value);
    },

    async loadConfirmed(event: string): Promise<ConfirmedMap> {
      if (!event) return {};
      const [value] = await read([confirmedKey(event)]);
      return readConfirmed(value);
    },

    async savePending(event: string, queue: PendingCheckin[]): Promise<void> {
      await changeQueue(event, () => ({ queue: [...queue], result: undefined }));
    },

    async appendPending(event: string, record: PendingCheckin): Promise<PendingCheckin[]> {
      return changeQueue(event, (queue) => {
        if (queue.some((r) => r.client_nonce === record.client_nonce)) return { queue: null, result: queue };
        const next = [...queue, record];
        return { queue: next, result: next };
      });
    },

    async removePendingByNonces(event: string, nonces: ReadonlySet<string> | readonly string[]): Promise<PendingCheckin[]> {
      const remove = new Set(nonces);
      if (remove.size === 0) return store.loadPending(event);
      return changeQueue(event, (queue) => {
        const rest = queue.filter((r) => !remove.has(r.client_nonce));
        return { queue: rest.length === queue.length ? null : rest, result: rest };
      });
    },

    /** Undo of a check-in made here: removes its record unless an upload has taken it. */
    async cancelPending(event: string, clientNonce: string): Promise<CancelOutcome> {
      if (uploading.has(clientNonce)) return 'uploading';
      return changeQueue(event, (queue) => {
        const rest = queue.filter((r) => r.client_nonce !== clientNonce);
        return rest.length === queue.length ? { queue: null, result: 'not_queued' } : { queue: rest, result: 'removed' };
      });
    },

    /** Marks records as sent; undo refuses them until the returned release runs. */
    beginUpload(records: readonly PendingCheckin[]): () => void {
      for (const r of records) uploading.set(r.client_nonce, (uploading.get(r.client_nonce) ?? 0) + 1);
      return () => {
        for (const r of records) {
          const left = (uploading.get(r.client_nonce) ?? 1) - 1;
          if (left > 0) uploading.set(r.client_nonce, left);
          else uploading.delete(r.client_nonce);
        }
      };
    },

    /**
     * Applies an upload's answer in one transaction: removes, from the queue as it is now, the
     * sent records that got a result other than `skipped`, and remembers the tickets the
     * service confirmed as checked in. Records queued meanwhile, skipped ones and ones the
     * answer leaves out stay queued.
     */
    async settleUpload(event: string, sent: readonly PendingCheckin[], results: readonly SyncResult[]): Promise<PendingCheckin[]> {
      const sentByNonce = new Map(sent.map((r) => [r.client_nonce, r]));
      const done = results.filter((r) => r.result !== 'skipped' && sentByNonce.has(r.client_nonce));
      if (done.length === 0) return store.loadPending(event);
      const confirmedAt = now().getTime();
      const db = await open();
      return db.transact(
        [pendingKey(event), confirmedKey(event)],
        ([queueValue, confirmedValue]) => {
          const removed = new Set(done.map((r) => r.client_nonce));
          const queue = readQueue(queueValue).filter((r) => !removed.has(r.client_nonce));
          const confirmed = readConfirmed(confirmedValue);
          for (const answer of done) {
            if (!CONFIRMING.has(answer.result)) continue;
            const record = sentByNonce.get(answer.client_nonce)!;
            const key = String(record.ticket_id);
            // The first confirmation holds the earliest time the ticket was used.
            confirmed[key] ??= {
              ticket_id: record.ticket_id,
              checkin_id: answer.checkin?.id ?? 0,
              checked_in_at: answer.checkin?.checked_in_at ?? record.scanned_at,
              confirmed_at: confirmedAt,
            };
          }
          return {
            writes: new Map<string, unknown>([
              [pendingKey(event), queue],
              [confirmedKey(event), confirmed],
            ]),
            result: queue,
          };
        },
        QUEUE_WRITE,
      );
    },

    /** The local check alone; changes nothing. */
    async scanOffline(event: string, code: string): Promise<OfflineScanOutcome> {
      const indexed = await loadIndexed(event);
      if (!indexed?.byCode.has(code)) return MISS;
      const [queue, confirmed] = await read([pendingKey(event), confirmedKey(event)]);
      return decideLocally(indexed, code, { queue: readQueue(queue), confirmed: readConfirmed(confirmed) }, { eventUuid: event, now: now(), nonce });
    },

    /**
     * The local check and, for an accepted ticket, the append of its record. Both happen in one
     * transaction, so two scans of one ticket racing each other cannot both be accepted, and
     * the answer comes only once the record is on disk.
     */
    async handleOfflineScan(event: string, code: string): Promise<OfflineScanOutcome> {
      const indexed = await loadIndexed(event);
      if (!indexed?.byCode.has(code)) return MISS;
      const db = await open();
      return db.transact(
        [pendingKey(event), confirmedKey(event)],
        ([queueValue, confirmedValue]) => {
          const queue = readQueue(queueValue);
          const outcome = decideLocally(indexed, code, { queue, confirmed: readConfirmed(confirmedValue) }, { eventUuid: event, now: now(), nonce });
          const pending = outcome.kind === 'result' ? outcome.pending : null;
          return { writes: new Map(pending ? [[pendingKey(event), [...queue, pending]]] : []), result: outcome };
        },
        QUEUE_WRITE,
      );
    },

    /** Drops the connection and what is cached in memory; the next operation reopens. */
    async close(): Promise<void> {
      const db = await opening?.catch(() => null);
      opening = null;
      manifests.clear();
      db?.close();
    },
  };
  return store;
}

export type OfflineStore = ReturnType<typeof createOfflineStore>;

/** The page's one store. */
export const offlineStore = createOfflineStore();
