/**
 * Moves what earlier versions stored into the per-ticket stores, once: the first kept whole
 * manifests and queues in origin storage, the next as JSON text in a key-value table of this
 * database (version 1), then tickets readable in their own store (version 2). Queues and the
 * service's answers are validated and moved; a queue is merged by nonce, so a move that stopped
 * half-way loses nothing when it runs again.
 *
 * Readable manifests are not carried over: they are removed, and the scanner asks for a new
 * download of each. Sealing a large manifest inside the upgrade would keep the database closed
 * to the door for the seconds it takes, and sealing after the upgrade would leave attendees
 * readable on disk until it finished, across crashes. Removing them inside the
 * upgrade is atomic, and nobody is admitted by a manifest alone: every accepted scan is in the
 * queue and stays there.
 */
import * as z from 'zod/mini';
import { MMKV_PREFIX } from '../core/storage';
import { confirmedCheckinSchema, pendingCheckinSchema, type PendingCheckin } from './checkin.records';
import { eventRange, INDEXES, inTransaction, LEGACY_TABLE, readQueueCount, requestResult, STORES, writeQueueCount, type DroppedRow, type QueueRow, type SummaryRow, type VerdictRow } from './offlineDatabase';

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

const storedManifestSchema = z.looseObject({ event: z.looseObject({ name: z.string() }) });

/** The event name of a readable manifest an earlier version stored, for the download request. */
function manifestName(value: unknown): string | null {
  const parsed = storedManifestSchema.safeParse(value);
  return parsed.success ? parsed.data.event.name : null;
}

/** Leaves word that the event's manifest was removed, unless one is stored already. */
async function noteDropped(tx: IDBTransaction, event: string, name: string, now: number): Promise<void> {
  const stored = await requestResult(tx.objectStore(STORES.summaries).getKey(event));
  if (stored !== undefined) return;
  const row: DroppedRow = { event_uuid: event, name, dropped_at: now };
  tx.objectStore(STORES.dropped).put(row);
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
    const name = manifestName(value);
    if (event && name !== null) await noteDropped(tx, event, name, now);
  } else if (key.startsWith(PENDING_KEY_PREFIX)) {
    await mergeQueue(tx, key.slice(PENDING_KEY_PREFIX.length), validRecords(value));
  } else if (key.startsWith(CONFIRMED_KEY_PREFIX)) {
    await moveConfirmed(tx, key.slice(CONFIRMED_KEY_PREFIX.length), value);
  }
}

/**
 * Runs inside the upgrade from version 2: removes every readable ticket and the summaries of
 * their manifests (leaving word for each), and the buyer names conflicts kept. Queue, service
 * answers and conflicts stay.
 */
export async function dropReadableManifests(tx: IDBTransaction, now: number): Promise<void> {
  const summaries = tx.objectStore(STORES.summaries);
  const rows = await requestResult<SummaryRow[]>(summaries.getAll());
  for (const row of rows) {
    const dropped: DroppedRow = { event_uuid: row.event_uuid, name: row.name, dropped_at: now };
    tx.objectStore(STORES.dropped).put(dropped);
  }
  summaries.clear();
  tx.objectStore(STORES.tickets).clear();
  tx.objectStore(STORES.generations).clear();
  const conflicts = tx.objectStore(STORES.conflicts);
  const kept = await requestResult<Array<Record<string, unknown>>>(conflicts.getAll());
  for (const conflict of kept) {
    if (!('buyer_name' in conflict)) continue;
    const { buyer_name: _name, ...rest } = conflict;
    conflicts.put(rest);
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
    [STORES.summaries, STORES.dropped, STORES.queue, STORES.queueCounts, STORES.verdicts],
    'readwrite',
    async (tx) => {
      for (const entry of found) await moveEntry(tx, entry.key, entry.value, now);
    },
    'strict',
  );
  for (const entry of found) storage.removeItem(entry.storedKey);
  return found.length;
}
