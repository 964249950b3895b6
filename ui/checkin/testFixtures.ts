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
