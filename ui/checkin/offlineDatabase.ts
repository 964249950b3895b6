/**
 * The device's check-in database on IndexedDB: one object store per kind of record, keyed so
 * that a scan reads and writes only what concerns its ticket. Version 1 was a key-value table
 * holding whole manifests and queues as JSON text; version 2 kept manifest tickets readable.
 * Version 3 keeps them sealed (see ticketSeal.ts). Opening upgrades in place inside the upgrade
 * transaction, so a queued record is either moved or still where it was.
 */
export const OFFLINE_DATABASE_NAME = 'zentia.checkin';
export const OFFLINE_DATABASE_VERSION = 3;

export const STORES = {
  /** One per event with a manifest: the summary and the generation of tickets in force. */
  summaries: 'summaries',
  /** Sealed manifest tickets, key [event, generation, lookup id derived from the code]. */
  tickets: 'tickets',
  /** Generations of an event's tickets being written, in force or waiting to be deleted. */
  generations: 'generations',
  /** Check-ins waiting for upload, keyed by nonce. */
  queue: 'queue',
  /** What the service said about a ticket after the manifest was taken, key [event, ticket id]. */
  verdicts: 'verdicts',
  /** Local acceptances the service had decided otherwise, keyed by nonce. */
  conflicts: 'conflicts',
  /** Queue records an upload has taken and not yet settled or given back. */
  uploads: 'uploads',
  /** How many records each event's queue holds: counting an index walks it, 50,000 rows take long. */
  queueCounts: 'queueCounts',
  /** Events whose readable manifest an upgrade removed, so the scanner can ask for a new download. */
  dropped: 'droppedManifests',
} as const;

export const INDEXES = {
  queueByTicket: 'byTicket',
  queueByOrder: 'byOrder',
  verdictsByNonce: 'byNonce',
  conflictsByEvent: 'byEvent',
  uploadsByEvent: 'byEvent',
} as const;

/** Rows of the stores. Everything here was validated before it was written. */
export interface SummaryRow {
  event_uuid: string;
  name: string;
  next_date_start: string | null;
  ticket_count: number;
  synced_at: string;
  stats: { entered_count: number; tickets_total: number; percent: number; [key: string]: unknown };
  generation: number;
  /** Local time (ms) the download of this manifest began: older service answers are in it. */
  taken_at: number;
  /** The random salt its tickets were sealed with (see ticketSeal.ts). */
  salt: Uint8Array<ArrayBuffer>;
  /** The account that downloaded it (see deviceAccount.ts); null when none was known. */
  account: string | null;
}

/** A conflict as stored: its buyer is read from the sealed manifest when it is shown. */
export interface ConflictRow {
  client_nonce: string;
  event_uuid: string;
  ticket_code: string;
  scanned_at: string;
  service_result: string;
  service_checked_in_at: string | null;
}

/** A manifest stored readable by an earlier version and removed by the upgrade. */
export interface DroppedRow {
  event_uuid: string;
  name: string;
  dropped_at: number;
}

export interface GenerationRow {
  event_uuid: string;
  generation: number;
  state: 'writing' | 'active' | 'retired';
  started_at: number;
}

export interface QueueRow {
  client_nonce: string;
  event_uuid: string;
  ticket_id: number;
  ticket_code: string;
  scanned_at: string;
  local_result: 'success';
  /** Scan order within the event. */
  seq: number;
}

/** One running upload's hold on queue records (one row, however many records it took). */
export interface UploadRow {
  upload_id?: number;
  event_uuid: string;
  nonces: string[];
  /** Until when (ms) the hold lasts, so a page that died mid-upload does not hold them for ever. */
  until: number;
}

export interface VerdictRow {
  event_uuid: string;
  ticket_id: number;
  /** confirmed: checked in on the service; refused: the service's refusal; cleared: undone online. */
  kind: 'confirmed' | 'refused' | 'cleared';
  result: string;
  checkin_id: number;
  checked_in_at: string | null;
  /** The check-in made here that the service applied, so an undo can find its id. */
  client_nonce?: string;
  recorded_at: number;
}

/** Every key of one event in a store keyed by [event, ...]. */
export const eventRange = (event: string) => IDBKeyRange.bound([event], [event, []]);
/** Every key of one generation of an event's tickets. */
export const generationRange = (event: string, generation: number) => IDBKeyRange.bound([event, generation], [event, generation, []]);

/** The stores of version 2. */
function createStores(db: IDBDatabase): void {
  db.createObjectStore(STORES.summaries, { keyPath: 'event_uuid' });
  db.createObjectStore(STORES.tickets);
  db.createObjectStore(STORES.generations, { keyPath: ['event_uuid', 'generation'] });
  const queue = db.createObjectStore(STORES.queue, { keyPath: 'client_nonce' });
  queue.createIndex(INDEXES.queueByTicket, ['event_uuid', 'ticket_id']);
  queue.createIndex(INDEXES.queueByOrder, ['event_uuid', 'seq']);
  const verdicts = db.createObjectStore(STORES.verdicts, { keyPath: ['event_uuid', 'ticket_id'] });
  verdicts.createIndex(INDEXES.verdictsByNonce, 'client_nonce');
  const conflicts = db.createObjectStore(STORES.conflicts, { keyPath: 'client_nonce' });
  conflicts.createIndex(INDEXES.conflictsByEvent, ['event_uuid', 'scanned_at']);
  const uploads = db.createObjectStore(STORES.uploads, { keyPath: 'upload_id', autoIncrement: true });
  uploads.createIndex(INDEXES.uploadsByEvent, 'event_uuid');
  db.createObjectStore(STORES.queueCounts, { keyPath: 'event_uuid' });
}

export interface QueueCountRow {
  event_uuid: string;
  queued: number;
}

/** The event's queue count as a pending read, to be asked for early in a transaction. */
export const readQueueCount = (tx: IDBTransaction, event: string) =>
  requestResult<QueueCountRow | undefined>(tx.objectStore(STORES.queueCounts).get(event)).then((row) => row?.queued ?? 0);

/** Every transaction that adds or removes queue records changes the count with them. */
export function writeQueueCount(tx: IDBTransaction, event: string, queued: number): void {
  const row: QueueCountRow = { event_uuid: event, queued: Math.max(0, queued) };
  tx.objectStore(STORES.queueCounts).put(row);
}

function failure(source: { error: DOMException | null } | null, what: string): Error {
  const cause = source?.error;
  return new Error(`${what}: ${cause?.message || cause?.name || 'unknown IndexedDB failure'}`, { cause });
}

/** The key-value table of version 1. */
export const LEGACY_TABLE = 'entries';

/** What the upgrades do beyond creating stores; each may use only requests of the upgrade transaction. */
export interface UpgradeSteps {
  /** From version 1: move the key-value table's entries. */
  moveLegacy: (tx: IDBTransaction) => Promise<void>;
  /** From version 2: remove the readable manifests. */
  dropReadable: (tx: IDBTransaction) => Promise<void>;
}

/** Opens (creating or upgrading) the database. */
export function openOfflineDatabase(factory: IDBFactory, name: string, steps: UpgradeSteps): Promise<IDBDatabase> {
  return new Promise((resolve, reject) => {
    let request: IDBOpenDBRequest;
    try {
      request = factory.open(name, OFFLINE_DATABASE_VERSION);
    } catch (error) {
      reject(error instanceof Error ? error : new Error(String(error)));
      return;
    }
    request.onupgradeneeded = (event) => {
      const db = request.result;
      const tx = request.transaction!;
      if (event.oldVersion < 2) createStores(db);
      if (event.oldVersion < 3) db.createObjectStore(STORES.dropped, { keyPath: 'event_uuid' });
      const step =
        event.oldVersion === 1 && db.objectStoreNames.contains(LEGACY_TABLE)
          ? steps.moveLegacy(tx)
          : event.oldVersion === 2
            ? steps.dropReadable(tx)
            : null;
      // A step that cannot finish aborts the upgrade: the earlier version and its queue stay as they were.
      step?.catch((error: unknown) => {
        console.error('Upgrading the stored check-in data failed', error);
        tx.abort();
      });
    };
    request.onblocked = () => reject(new Error(`Opening ${name} is blocked by another connection`));
    request.onerror = () => reject(failure(request, `Cannot open ${name}`));
    request.onsuccess = () => {
      const db = request.result;
      // Another page wants a newer schema: let it, and reopen on our next operation.
      db.onversionchange = () => db.close();
      resolve(db);
    };
  });
}

export function requestResult<T>(request: IDBRequest<T>): Promise<T> {
  return new Promise((resolve, reject) => {
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(failure(request, 'Offline storage request failed'));
  });
}

export type Durability = 'strict' | 'relaxed' | 'default';

/**
 * Runs `body` in one transaction and resolves once it has committed (for 'strict', once the
 * data is on disk). `body` may await only requests of this transaction: anything else lets the
 * transaction commit early. A throw aborts everything `body` wrote.
 */
export function inTransaction<R>(
  db: IDBDatabase,
  stores: readonly string[],
  mode: IDBTransactionMode,
  body: (tx: IDBTransaction) => Promise<R>,
  durability: Durability = 'default',
): Promise<R> {
  return new Promise<R>((resolve, reject) => {
    let tx: IDBTransaction;
    try {
      tx = mode === 'readwrite' ? db.transaction([...stores], mode, { durability }) : db.transaction([...stores], mode);
    } catch (error) {
      reject(error instanceof Error ? error : new Error(String(error)));
      return;
    }
    let result: R;
    let thrown: unknown;
    tx.oncomplete = () => resolve(result);
    tx.onabort = () => reject(thrown ?? failure(tx, 'Offline storage transaction failed'));
    body(tx).then(
      (value) => {
        result = value;
      },
      (error: unknown) => {
        thrown = error;
        try {
          tx.abort();
        } catch {
          // Already finished: onabort or oncomplete reports it.
        }
      },
    );
  });
}
