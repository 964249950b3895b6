import { MMKV_PREFIX } from '../core/storage';
import { checkinManifestSchema, pendingCheckinSchema, type CheckinManifest, type PendingCheckin } from './checkin.records';
import type { KeyValueDatabase } from '../core/storage/keyValueDatabase';

export const MANIFEST_KEY_PREFIX = 'scanner.offline.manifest:';
export const PENDING_KEY_PREFIX = 'scanner.offline.pending:';

interface Found {
  /** The key as origin storage holds it (with the facade's prefix). */
  storedKey: string;
  /** The logical key, which is also the key in the database. */
  key: string;
  value: unknown;
}

function parse(text: string | null): unknown {
  if (text === null || text === '') return null;
  try {
    return JSON.parse(text) as unknown;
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

function findInOriginStorage(storage: Storage): Found[] {
  const found: Found[] = [];
  for (let i = 0; i < storage.length; i += 1) {
    const storedKey = storage.key(i);
    if (storedKey === null || !storedKey.startsWith(MMKV_PREFIX)) continue;
    const key = storedKey.slice(MMKV_PREFIX.length);
    if (key.startsWith(MANIFEST_KEY_PREFIX) || key.startsWith(PENDING_KEY_PREFIX)) {
      found.push({ storedKey, key, value: parse(storage.getItem(storedKey)) });
    }
  }
  return found;
}

/**
 * Moves manifests and queues that earlier versions kept in origin storage into the database,
 * then frees their origin storage. Queues are merged by nonce with what the database already
 * holds (an earlier move may have stopped between the two steps); a manifest already in the
 * database is newer and stays. Entries that read as nothing are removed as well.
 */
export async function migrateFromOriginStorage(db: KeyValueDatabase, storage: Storage | null): Promise<number> {
  if (!storage) return 0;
  const found = findInOriginStorage(storage);
  if (found.length === 0) return 0;

  await db.transact(
    found.map((entry) => entry.key),
    (current) => {
      const writes = new Map<string, unknown>();
      found.forEach((entry, index) => {
        const existing = current[index];
        if (entry.key.startsWith(MANIFEST_KEY_PREFIX)) {
          const manifest = validManifest(entry.value);
          if (manifest && existing === undefined) writes.set(entry.key, manifest);
          return;
        }
        const moved = validRecords(entry.value);
        const kept = validRecords(existing);
        const keptNonces = new Set(kept.map((record) => record.client_nonce));
        const missing = moved.filter((record) => !keptNonces.has(record.client_nonce));
        // Records of the old store were scanned before anything the database holds.
        if (missing.length > 0) writes.set(entry.key, [...missing, ...kept]);
      });
      return { writes, result: undefined };
    },
    { durability: 'strict' },
  );
  for (const entry of found) storage.removeItem(entry.storedKey);
  return found.length;
}
