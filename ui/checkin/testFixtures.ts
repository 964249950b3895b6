// Shared fixtures of the check-in tests (not a test file itself).
import { IDBFactory, IDBKeyRange } from 'fake-indexeddb';
import { i18n } from '../core/i18n';
import type { CheckinManifest, ManifestTicket } from './checkin.records';
import type { ManifestWorkerPort } from './manifestDownload';
import { runManifestJob, type JobMessage } from './manifestJob';
import en from '../locales/en.json';

export const EVENT = 'ev-0001';

type Order = NonNullable<ManifestTicket['order']>;

export function order(over: Partial<Order> = {}): Order {
  return {
    signature: 'sig-1',
    number: 1001,
    status_id: 2,
    is_refunded: false,
    buyer: { name: 'Ana Petrović', email: 'ana@example.test' },
    ...over,
  };
}

export function ticket(id: number, code: string, over: Partial<ManifestTicket> = {}): ManifestTicket {
  return {
    id,
    code,
    category_name: 'Standard',
    price: 1500,
    currency_code: 'RSD',
    order: order(),
    calendar: { id: 7, date_start: '2025-03-01T18:00:00Z' },
    checkin: null,
    ...over,
  };
}

export function manifestOf(tickets: ManifestTicket[], eventUuid = EVENT): CheckinManifest {
  return {
    event: { uuid: eventUuid, name: 'Spring Gala' },
    tickets,
    stats: { entered_count: 3, tickets_total: tickets.length, percent: 12.5 },
    synced_at: '2025-03-01T17:00:00Z',
  };
}

// jsdom has no IndexedDB: key ranges come from the same in-memory implementation as the factories.
globalThis.IDBKeyRange ??= IDBKeyRange;

/** A fresh, empty IndexedDB of its own, as a new browser profile would have. */
export const freshIndexedDB = () => new IDBFactory();

/** Makes the check-in texts readable in tests before they are merged into the shared tables. */
export function loadCheckinTexts(): void {
  // Deep merge without overwriting: once the shared tables hold these keys, theirs win.
  i18n.addResourceBundle('en', 'translation', en, true, false);
}

/** A database as version 1 of the app left it: one key-value table of JSON texts. */
export function legacyDatabase(idb: IDBFactory, entries: Record<string, unknown>, name = 'zentia.checkin'): Promise<void> {
  return new Promise((resolve, reject) => {
    const request = idb.open(name, 1);
    request.onupgradeneeded = () => void request.result.createObjectStore('entries');
    request.onerror = () => reject(request.error);
    request.onsuccess = () => {
      const db = request.result;
      const tx = db.transaction('entries', 'readwrite');
      for (const [key, value] of Object.entries(entries)) tx.objectStore('entries').put(JSON.stringify(value), key);
      tx.oncomplete = () => {
        db.close();
        resolve();
      };
      tx.onabort = () => reject(tx.error);
    };
  });
}

/** How many rows a store of the check-in database holds. */
export function countRows(idb: IDBFactory, store: string, name = 'zentia.checkin'): Promise<number> {
  return new Promise((resolve, reject) => {
    const request = idb.open(name);
    request.onerror = () => reject(request.error);
    request.onsuccess = () => {
      const db = request.result;
      const count = db.transaction(store, 'readonly').objectStore(store).count();
      count.onsuccess = () => {
        db.close();
        resolve(count.result);
      };
      count.onerror = () => reject(count.error);
    };
  });
}

/** The download worker run in the test's own thread, on the test's IndexedDB. */
export function inProcessWorker(): ManifestWorkerPort {
  let ended = false;
  const port: ManifestWorkerPort = {
    onmessage: null,
    onerror: null,
    postMessage(job) {
      void runManifestJob(job, (message) => {
        if (!ended) port.onmessage?.({ data: message } as MessageEvent<JobMessage>);
      });
    },
    terminate() {
      ended = true;
    },
  };
  return port;
}

function openExisting(idb: IDBFactory, name: string): Promise<IDBDatabase> {
  return new Promise((resolve, reject) => {
    const request = idb.open(name);
    request.onerror = () => reject(request.error);
    request.onsuccess = () => resolve(request.result);
  });
}

/** Every text a value holds, binary contents read as UTF-8, Latin-1 and UTF-16 as an engine may keep them. */
function textsOf(value: unknown, into: string[]): void {
  if (value === null || value === undefined) return;
  if (typeof value === 'string' || typeof value === 'number') into.push(String(value));
  else if (value instanceof ArrayBuffer || ArrayBuffer.isView(value)) {
    const bytes = value instanceof ArrayBuffer ? Buffer.from(value) : Buffer.from(value.buffer, value.byteOffset, value.byteLength);
    into.push(bytes.toString('utf8'), bytes.toString('latin1'), bytes.toString('utf16le'));
  } else if (Array.isArray(value)) value.forEach((item) => textsOf(item, into));
  else if (typeof value === 'object') Object.entries(value).forEach(([k, v]) => (into.push(k), textsOf(v, into)));
}

/** Everything the check-in database holds, keys and values, as one text to search. */
export async function storedText(idb: IDBFactory, name = 'zentia.checkin'): Promise<string> {
  const db = await openExisting(idb, name);
  const stores = Array.from(db.objectStoreNames);
  const texts: string[] = [];
  await new Promise<void>((resolve, reject) => {
    const tx = db.transaction(stores, 'readonly');
    for (const store of stores) {
      const keys = tx.objectStore(store).getAllKeys();
      keys.onsuccess = () => textsOf(keys.result, texts);
      const values = tx.objectStore(store).getAll();
      values.onsuccess = () => textsOf(values.result, texts);
    }
    tx.oncomplete = () => resolve();
    tx.onerror = () => reject(tx.error);
  });
  db.close();
  return texts.join('\n');
}

/** Changes stored rows of one store in place; `change` returns the new value, or undefined to leave it. */
export async function rewriteRows(idb: IDBFactory, store: string, change: (value: unknown, key: IDBValidKey) => unknown, name = 'zentia.checkin'): Promise<number> {
  const db = await openExisting(idb, name);
  let changed = 0;
  await new Promise<void>((resolve, reject) => {
    const tx = db.transaction(store, 'readwrite');
    const cursor = tx.objectStore(store).openCursor();
    cursor.onsuccess = () => {
      const at = cursor.result;
      if (!at) return;
      const next = change(at.value, at.primaryKey);
      if (next !== undefined) {
        at.update(next);
        changed += 1;
      }
      at.continue();
    };
    tx.oncomplete = () => resolve();
    tx.onerror = () => reject(tx.error);
  });
  db.close();
  return changed;
}

/** Rows of a database as version 2 of the app left it: tickets readable, keyed by upper-cased code. */
export interface VersionTwoRows {
  manifest: CheckinManifest;
  queue: Array<Record<string, unknown>>;
  verdicts: Array<Record<string, unknown>>;
  conflicts: Array<Record<string, unknown>>;
}

export function versionTwoDatabase(idb: IDBFactory, rows: VersionTwoRows, name = 'zentia.checkin'): Promise<void> {
  const event = rows.manifest.event.uuid;
  const generation = 1000;
  return new Promise((resolve, reject) => {
    const request = idb.open(name, 2);
    request.onupgradeneeded = () => {
      const db = request.result;
      db.createObjectStore('summaries', { keyPath: 'event_uuid' });
      db.createObjectStore('tickets');
      db.createObjectStore('generations', { keyPath: ['event_uuid', 'generation'] });
      const queue = db.createObjectStore('queue', { keyPath: 'client_nonce' });
      queue.createIndex('byTicket', ['event_uuid', 'ticket_id']);
      queue.createIndex('byOrder', ['event_uuid', 'seq']);
      const verdicts = db.createObjectStore('verdicts', { keyPath: ['event_uuid', 'ticket_id'] });
      verdicts.createIndex('byNonce', 'client_nonce');
      const conflicts = db.createObjectStore('conflicts', { keyPath: 'client_nonce' });
      conflicts.createIndex('byEvent', ['event_uuid', 'scanned_at']);
      const uploads = db.createObjectStore('uploads', { keyPath: 'upload_id', autoIncrement: true });
      uploads.createIndex('byEvent', 'event_uuid');
      db.createObjectStore('queueCounts', { keyPath: 'event_uuid' });
    };
    request.onerror = () => reject(request.error);
    request.onsuccess = () => {
      const db = request.result;
      const tx = db.transaction(['summaries', 'tickets', 'generations', 'queue', 'verdicts', 'conflicts', 'queueCounts'], 'readwrite');
      const { manifest } = rows;
      tx.objectStore('summaries').put({
        event_uuid: event,
        name: manifest.event.name,
        next_date_start: null,
        ticket_count: manifest.tickets.length,
        synced_at: manifest.synced_at,
        stats: manifest.stats,
        generation,
        taken_at: 0,
      });
      tx.objectStore('generations').put({ event_uuid: event, generation, state: 'active', started_at: 0 });
      for (const t of manifest.tickets) tx.objectStore('tickets').put(t, [event, generation, t.code.toUpperCase()]);
      rows.queue.forEach((r) => tx.objectStore('queue').put(r));
      tx.objectStore('queueCounts').put({ event_uuid: event, queued: rows.queue.length });
      rows.verdicts.forEach((r) => tx.objectStore('verdicts').put(r));
      rows.conflicts.forEach((r) => tx.objectStore('conflicts').put(r));
      tx.oncomplete = () => {
        db.close();
        resolve();
      };
      tx.onabort = () => reject(tx.error);
    };
  });
}
