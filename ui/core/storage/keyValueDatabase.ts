/**
 * A small key-value database on IndexedDB, for data too large for origin storage. Origin
 * storage holds about 5 million characters per origin, which one large check-in manifest
 * fills; IndexedDB has room for many and keeps what it committed when the process is killed.
 */

const STORE = 'entries';
const VERSION = 1;

// Values are kept as JSON text: the database copies one string far faster than a list of
// 100,000 small objects, which matters for every queue change and every start.
function decode(value: unknown): unknown {
  if (typeof value !== 'string') return value;
  try {
    return JSON.parse(value) as unknown;
  } catch {
    return undefined;
  }
}

/** New values by key (stored as their JSON text); `undefined` removes the key. */
export type Writes = Map<string, unknown>;

export interface Change<R> {
  writes: Writes;
  result: R;
}

export interface TransactOptions {
  /** 'strict' waits until the data is flushed to disk, for records that must survive a power cut. */
  durability?: 'default' | 'strict' | 'relaxed';
}

export interface KeyValueDatabase {
  /** Values of the keys (undefined where absent), read together in one transaction. */
  getMany(keys: readonly string[]): Promise<unknown[]>;
  /**
   * Reads the keys and writes what `change` decides, in one read-write transaction. IndexedDB
   * runs read-write transactions on one store one after another, so two changes of the same
   * key never interleave: this is what keeps an append and a removal from undoing each other.
   * `change` runs inside the transaction and must be synchronous.
   */
  transact<R>(keys: readonly string[], change: (values: unknown[]) => Change<R>, options?: TransactOptions): Promise<R>;
  close(): void;
  /** Set when the browser closed the connection (storage cleared, an upgrade elsewhere). */
  readonly closed: boolean;
}

function requestError(request: IDBRequest | IDBTransaction | null, what: string): Error {
  const cause = request?.error;
  return new Error(`${what}: ${cause?.message || cause?.name || 'unknown IndexedDB failure'}`, { cause });
}

export function openKeyValueDatabase(factory: IDBFactory, name: string): Promise<KeyValueDatabase> {
  return new Promise((resolve, reject) => {
    let request: IDBOpenDBRequest;
    try {
      request = factory.open(name, VERSION);
    } catch (error) {
      reject(error instanceof Error ? error : new Error(String(error)));
      return;
    }
    request.onupgradeneeded = () => {
      const db = request.result;
      if (!db.objectStoreNames.contains(STORE)) db.createObjectStore(STORE);
    };
    request.onblocked = () => reject(new Error(`Opening ${name} is blocked by another connection`));
    request.onerror = () => reject(requestError(request, `Cannot open ${name}`));
    request.onsuccess = () => resolve(wrap(request.result));
  });
}

function wrap(db: IDBDatabase): KeyValueDatabase {
  let closed = false;
  db.onclose = () => {
    closed = true;
  };
  // Another page wants a newer schema: let it, and reopen on our next operation.
  db.onversionchange = () => {
    closed = true;
    db.close();
  };

  function run<R>(
    mode: IDBTransactionMode,
    keys: readonly string[],
    change: (values: unknown[]) => Change<R>,
    options?: TransactOptions,
  ): Promise<R> {
    return new Promise<R>((resolve, reject) => {
      let tx: IDBTransaction;
      try {
        tx = options?.durability ? db.transaction(STORE, mode, { durability: options.durability }) : db.transaction(STORE, mode);
      } catch (error) {
        reject(error instanceof Error ? error : new Error(String(error)));
        return;
      }
      const store = tx.objectStore(STORE);
      const values: unknown[] = new Array<unknown>(keys.length);
      let outstanding = keys.length;
      let result: R;
      let failure: unknown;

      const decide = () => {
        try {
          const decided = change(values);
          result = decided.result;
          for (const [key, value] of decided.writes) {
            if (value === undefined) store.delete(key);
            else store.put(JSON.stringify(value), key);
          }
        } catch (error) {
          failure = error;
          tx.abort();
        }
      };

      keys.forEach((key, index) => {
        const get = store.get(key);
        get.onsuccess = () => {
          values[index] = decode(get.result);
          outstanding -= 1;
          if (outstanding === 0) decide();
        };
      });
      if (keys.length === 0) decide();

      tx.oncomplete = () => resolve(result);
      tx.onabort = () => reject(failure ?? requestError(tx, 'Offline storage transaction failed'));
    });
  }

  return {
    getMany: (keys) => run('readonly', keys, (values) => ({ writes: new Map(), result: values })),
    transact: (keys, change, options) => run('readwrite', keys, change, options),
    close() {
      closed = true;
      db.close();
    },
    get closed() {
      return closed;
    },
  };
}
