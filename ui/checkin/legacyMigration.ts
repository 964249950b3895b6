/**
 * Moves what earlier versions stored into the per-ticket stores, once: the first kept whole
 * manifests and queues in origin storage, the next as JSON text in a key-value table of this
 * database (version 1). Everything is validated on the way in, since from then on reads trust
 * the stores. A queue is merged by nonce, so a move that stopped half-way loses nothing when
 * it runs again; a manifest already in the stores is newer and stays.
 */
import { MMKV_PREFIX } from '../core/storage';
import { checkinManifestSchema, confirmedCheckinSchema, pendingCheckinSchema, type CheckinManifest, type PendingCheckin } from './checkin.records';
import { writeWholeManifest } from './manifestStorage';
import { eventRange, INDEXES, inTransaction, LEGACY_TABLE, readQueueCount, requestResult, STORES, writeQueueCount, type QueueRow, type VerdictRow } from './offlineDatabase';

export const MANIFEST_KEY_PREFIX = 'scanner.offline.manifest:';
export const PENDING_KEY_PREFIX = 'scanner.offline.pending:';
export const CONFIRMED_KEY_PREFIX = 'scanner.offline.confirmed:';

function parseText(value: unknown): unknown {
  if (typeof value !== 'string') return value;
  if (value === '') return null;
  try {
    return JSON.parse(value) as unknown;
  } catch {
    return null;
  }
}

function validManifest(value: unknown): CheckinManifest | null {
  const parsed = checkinManifestSchema.safeParse(value);
  return parsed.success ? parsed.data : null;
}

function validRecords(value: unknown): PendingCheckin[] {
  if (!Array.isArray(value)) return [];
  return value.flatMap((item) => {
    const parsed = pendingCheckinSchema.safeParse(item);
    return parsed.success ? [parsed.data] : [];
  });
}

/** Adds the records not queued yet, in their order and before everything queued since. */
async function mergeQueue(tx: IDBTransaction, event: string, records: readonly PendingCheckin[]): Promise<void> {
  if (records.length === 0) return;
  const queue = tx.objectStore(STORES.queue);
  const counted = readQueueCount(tx, event);
  const present = await Promise.all(records.map((r) => requestResult(queue.getKey(r.client_nonce))));
  const missing = records.filter((_, i) => present[i] === undefined);
  if (missing.length === 0) return;
  const first = await requestResult(queue.index(INDEXES.queueByOrder).openCursor(eventRange(event)));
  const lowest = first ? (first.value as QueueRow).seq : 0;
  missing.forEach((record, i) => {
    const row: QueueRow = { ...record, event_uuid: event, seq: lowest - missing.length + i };
    queue.put(row);
  });
  writeQueueCount(tx, event, (await counted) + missing.length);
}

async function moveConfirmed(tx: IDBTransaction, event: string, value: unknown): Promise<void> {
  if (typeof value !== 'object' || value === null || Array.isArray(value)) return;
  const verdicts = tx.objectStore(STORES.verdicts);
  for (const item of Object.values(value)) {
    const parsed = confirmedCheckinSchema.safeParse(item);
    if (!parsed.success) continue;
    const c = parsed.data;
    const row: VerdictRow = {
      event_uuid: event,
      ticket_id: c.ticket_id,
      kind: 'confirmed',
      result: 'success',
      checkin_id: c.checkin_id,
      checked_in_at: c.checked_in_at,
      recorded_at: c.confirmed_at,
    };
    verdicts.put(row);
  }
}

async function moveEntry(tx: IDBTransaction, key: string, value: unknown, now: number): Promise<void> {
  if (key.startsWith(MANIFEST_KEY_PREFIX)) {
    const event = key.slice(MANIFEST_KEY_PREFIX.length);
    const manifest = validManifest(value);
    const stored = await requestResult(tx.objectStore(STORES.summaries).getKey(event));
    if (manifest && event && stored === undefined) await writeWholeManifest(tx, event, manifest, now);
  } else if (key.startsWith(PENDING_KEY_PREFIX)) {
    await mergeQueue(tx, key.slice(PENDING_KEY_PREFIX.length), validRecords(value));
  } else if (key.startsWith(CONFIRMED_KEY_PREFIX)) {
    await moveConfirmed(tx, key.slice(CONFIRMED_KEY_PREFIX.length), value);
  }
}

/** Runs inside the upgrade from version 1: moves its table's entries, then drops the table. */
export async function migrateKeyValueTable(tx: IDBTransaction, now: number): Promise<void> {
  const table = tx.objectStore(LEGACY_TABLE);
  const [keys, values] = await Promise.all([requestResult(table.getAllKeys()), requestResult(table.getAll())]);
  for (let i = 0; i < keys.length; i += 1) {
    const key = keys[i];
    if (typeof key === 'string') await moveEntry(tx, key, parseText(values[i]), now);
  }
  tx.db.deleteObjectStore(LEGACY_TABLE);
}

interface Found {
  storedKey: string;
  key: string;
  value: unknown;
}

function findInOriginStorage(storage: Storage): Found[] {
  const found: Found[] = [];
  for (let i = 0; i < storage.length; i += 1) {
    const storedKey = storage.key(i);
    if (storedKey === null || !storedKey.startsWith(MMKV_PREFIX)) continue;
    const key = storedKey.slice(MMKV_PREFIX.length);
    if (key.startsWith(MANIFEST_KEY_PREFIX) || key.startsWith(PENDING_KEY_PREFIX)) {
      found.push({ storedKey, key, value: parseText(storage.getItem(storedKey)) });
    }
  }
  return found;
}

/**
 * Moves manifests and queues left in origin storage, then frees their origin storage (only
 * once the move has committed). Entries that read as nothing are removed as well.
 */
export async function migrateFromOriginStorage(db: IDBDatabase, storage: Storage | null, now: number): Promise<number> {
  if (!storage) return 0;
  const found = findInOriginStorage(storage);
  if (found.length === 0) return 0;
  await inTransaction(
    db,
    [STORES.summaries, STORES.tickets, STORES.generations, STORES.queue, STORES.queueCounts, STORES.verdicts],
    'readwrite',
    async (tx) => {
      for (const entry of found) await moveEntry(tx, entry.key, entry.value, now);
    },
    'strict',
  );
  for (const entry of found) storage.removeItem(entry.storedKey);
  return found.length;
}
