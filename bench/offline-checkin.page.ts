// The page side of bench/offline-checkin: bundled into one script and run inside the desktop
// Host's page (its engine, its origin, its on-disk IndexedDB). It measures and returns raw
// samples; the runner prints the figures. Nothing here asserts.
import { apiClient } from '../ui/core/api';
import { secureStorage } from '../ui/core/storage';
import type { ManifestTicket } from '../ui/checkin/checkin.records';
import { downloadManifest, type DownloadProgress } from '../ui/checkin/manifestDownload';
import { inTransaction, openOfflineDatabase, STORES, writeQueueCount, type QueueRow, type VerdictRow } from '../ui/checkin/offlineDatabase';
import { createOfflineStore } from '../ui/checkin/offlineStore';
import { dropReadableManifests, migrateKeyValueTable } from '../ui/checkin/legacyMigration';
import { sealTickets, TICKET_CHUNK } from '../ui/checkin/manifestStorage';
import { newSalt } from '../ui/checkin/ticketSeal';

const openDatabase = () =>
  openOfflineDatabase(indexedDB, 'zentia.checkin', {
    moveLegacy: (tx) => migrateKeyValueTable(tx, Date.now()),
    dropReadable: (tx) => dropReadableManifests(tx, Date.now()),
  });

/** Encrypting every ticket alone, as the store does it (a chunk at a time), without writing any. */
async function sealOnly(tickets: ManifestTicket[]): Promise<number> {
  const salt = newSalt();
  const seen = new Set<string>();
  const started = performance.now();
  for (let from = 0; from < tickets.length; from += TICKET_CHUNK) await sealTickets(EVENT, salt, tickets.slice(from, from + TICKET_CHUNK), seen);
  return performance.now() - started;
}

const EVENT = 'bench-event';
const code = (i: number) => `BZ-${String(i).padStart(7, '0')}-${(i * 7919) % 9973}`;

function benchTicket(i: number): ManifestTicket {
  return {
    id: 1_000_000 + i,
    code: code(i),
    category_name: i % 3 === 0 ? 'VIP' : 'Standard',
    price: i % 3 === 0 ? 4500 : 1500,
    currency_code: 'RSD',
    order:
      i % 10 === 0
        ? null
        : { signature: `sig-${i >> 1}`, number: 100_000 + (i >> 1), status_id: 2, is_refunded: false, buyer: { name: `Buyer ${i >> 1}`, email: `b${i >> 1}@example.test` } },
    calendar: { id: 7, date_start: '2025-03-01T18:00:00Z' },
    checkin: null,
  };
}

export interface FillPlan {
  tickets: number;
  queued: number;
  confirmed: number;
  /** Tickets kept free of queue and confirmations, for scans that admit. */
  free: number;
}

/** Which tickets are left free for admitting scans: spread over the whole manifest. */
function freeTickets(plan: FillPlan): number[] {
  const stride = Math.max(1, Math.floor(plan.tickets / plan.free));
  return Array.from({ length: plan.free }, (_, k) => Math.min(plan.tickets - 1, k * stride + 1));
}

const time = async <T>(fn: () => Promise<T>): Promise<[T, number]> => {
  const started = performance.now();
  const value = await fn();
  return [value, performance.now() - started];
};

async function fill(plan: FillPlan) {
  const store = createOfflineStore();
  const manifest = {
    event: { uuid: EVENT, name: 'Bench event' },
    tickets: Array.from({ length: plan.tickets }, (_, i) => benchTicket(i)),
    stats: { entered_count: 0, tickets_total: plan.tickets, percent: 0 },
    synced_at: '2025-03-01T17:00:00Z',
  };
  const sealMs = await sealOnly(manifest.tickets);
  const [, saveMs] = await time(() => store.saveManifest(EVENT, manifest));
  await store.close();

  const free = new Set(freeTickets(plan));
  const used = Array.from({ length: plan.tickets }, (_, i) => i).filter((i) => !free.has(i));
  const queuedIds = used.slice(0, plan.queued);
  // When queue and confirmations together pass the tickets left, they overlap at the end.
  const confirmedIds = used.slice(Math.max(0, used.length - plan.confirmed));
  const db = await openDatabase();
  const started = performance.now();
  for (let from = 0; from < queuedIds.length; from += 5000) {
    await inTransaction(db, [STORES.queue], 'readwrite', async (tx) => {
      queuedIds.slice(from, from + 5000).forEach((i, k) => {
        const row: QueueRow = {
          client_nonce: `fill-${i}`,
          event_uuid: EVENT,
          ticket_id: 1_000_000 + i,
          ticket_code: code(i),
          scanned_at: '2025-03-01T18:00:00.000Z',
          local_result: 'success',
          seq: from + k + 1,
        };
        tx.objectStore(STORES.queue).put(row);
      });
    });
  }
  await inTransaction(db, [STORES.queueCounts], 'readwrite', async (tx) => writeQueueCount(tx, EVENT, queuedIds.length));
  for (let from = 0; from < confirmedIds.length; from += 5000) {
    await inTransaction(db, [STORES.verdicts], 'readwrite', async (tx) => {
      for (const i of confirmedIds.slice(from, from + 5000)) {
        const row: VerdictRow = {
          event_uuid: EVENT,
          ticket_id: 1_000_000 + i,
          kind: 'confirmed',
          result: 'success',
          checkin_id: 500_000 + i,
          checked_in_at: '2025-03-01T18:01:00.000Z',
          client_nonce: `fill-c-${i}`,
          recorded_at: Date.now(),
        };
        tx.objectStore(STORES.verdicts).put(row);
      }
    });
  }
  db.close();
  const overlap = queuedIds.length + confirmedIds.length - used.length;
  return { sealMs, saveMs, fillMs: performance.now() - started, overlap: Math.max(0, overlap), queuedSample: queuedIds.slice(0, 2000).map(code), confirmedSample: confirmedIds.slice(-2000).map(code) };
}

/** Admitting scans (check + append) of free tickets, and scans of used ones (check only). */
async function scans(plan: FillPlan, samples: number, queuedCodes: string[], confirmedCodes: string[], settleMs: number) {
  // The database compacts what the fill wrote for a while after; a door opens long after its download.
  await new Promise((r) => setTimeout(r, settleMs));
  const strict = createOfflineStore();
  const relaxed = createOfflineStore({ queueDurability: 'relaxed' });
  const free = freeTickets(plan).map(code);
  // The first operation opens the database; that is start-up, not a scan.
  await strict.handleOfflineScan(EVENT, 'NO-SUCH-CODE');
  await relaxed.handleOfflineScan(EVENT, 'NO-SUCH-CODE');
  const result: Record<string, number[]> = { admitStrict: [], admitRelaxed: [], usedQueued: [], usedConfirmed: [], miss: [] };
  const outcomes: Record<string, number> = {};
  const note = (o: { kind: string; result?: { result: string } }) => {
    const key = o.kind === 'result' ? o.result!.result : 'miss';
    outcomes[key] = (outcomes[key] ?? 0) + 1;
  };
  for (let i = 0; i < samples; i += 1) {
    const [a, ms1] = await time(() => strict.handleOfflineScan(EVENT, free[2 * i]!));
    result.admitStrict!.push(ms1);
    note(a);
    const [b, ms2] = await time(() => relaxed.handleOfflineScan(EVENT, free[2 * i + 1]!.toLowerCase()));
    result.admitRelaxed!.push(ms2);
    note(b);
    const [c, ms3] = await time(() => strict.handleOfflineScan(EVENT, queuedCodes[i % queuedCodes.length]!));
    result.usedQueued!.push(ms3);
    note(c);
    const [d, ms4] = await time(() => strict.handleOfflineScan(EVENT, confirmedCodes[i % confirmedCodes.length]!));
    result.usedConfirmed!.push(ms4);
    note(d);
    const [, ms5] = await time(() => strict.handleOfflineScan(EVENT, `UNKNOWN-${i}`));
    result.miss!.push(ms5);
  }
  // The engine's floor: a transaction that writes one small row and nothing else.
  const db = await openDatabase();
  result.floorStrict = [];
  result.floorRelaxed = [];
  for (let i = 0; i < samples; i += 1) {
    for (const [durability, into] of [['strict', result.floorStrict], ['relaxed', result.floorRelaxed]] as const) {
      into.push((await time(() => inTransaction(db, [STORES.queueCounts], 'readwrite', async (tx) => writeQueueCount(tx, 'bench-floor', i), durability)))[1]);
    }
  }
  db.close();
  const [pending, countMs] = await time(() => strict.countPending(EVENT));
  const [chunk, beginMs] = await time(() => strict.beginUpload(EVENT, 500));
  await strict.abandonUpload(EVENT, chunk.map((r) => r.client_nonce));
  await strict.close();
  await relaxed.close();
  return { samples: result, outcomes, pending, countMs, beginUploadMs: beginMs };
}

/** The real download path (stall-timed request, worker) against the sandbox, watched for long tasks. */
async function download(apiBase: string, token: string, event: string, usedCodes: string[]) {
  apiClient.defaults.baseURL = apiBase;
  await secureStorage.setAccessToken(token, Date.now() + 3_600_000);
  // Set again when the download starts; long tasks are placed from there.
  let started = performance.now();
  /** Each long task's length and its start, from the start of the download. */
  const longTasks: Array<{ ms: number; at: number }> = [];
  const observer = new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) longTasks.push({ ms: entry.duration, at: entry.startTime - started });
  });
  observer.observe({ type: 'longtask', buffered: false } as PerformanceObserverInit);

  // Door scans of the bench event go on while the other event's manifest is written.
  const scanner = createOfflineStore();
  await scanner.handleOfflineScan(EVENT, 'NO-SUCH-CODE');
  const during: number[] = [];
  let downloading = true;
  const scanning = (async () => {
    for (let i = 0; downloading; i += 1) {
      during.push((await time(() => scanner.handleOfflineScan(EVENT, usedCodes[i % usedCodes.length]!)))[1]);
      await new Promise((r) => setTimeout(r, 20));
    }
  })();

  const marks: Record<string, number> = {};
  let bytes = 0;
  started = performance.now();
  const onProgress = (p: DownloadProgress) => {
    if (p.phase === 'downloading') bytes = p.loaded;
    else marks.firstStored ??= performance.now() - started;
  };
  let summary;
  let error: string | null = null;
  try {
    summary = await downloadManifest(event, { onProgress });
  } catch (e) {
    error = e instanceof Error ? e.message : String(e);
  }
  const totalMs = performance.now() - started;
  downloading = false;
  await scanning;
  await scanner.close();
  await new Promise((r) => setTimeout(r, 100));
  observer.disconnect();
  return { error, totalMs, fetchedMs: marks.firstStored ?? null, bytes, tickets: summary?.ticket_count ?? 0, longTasks, during };
}

declare global {
  interface Window {
    zentiaBench: { fill: typeof fill; scans: typeof scans; download: typeof download };
  }
}
window.zentiaBench = { fill, scans, download };

