// Figures for bench/offline-checkin: the offline check-in store against a 100,000-ticket
// manifest, on the in-memory IndexedDB used by the UI tests. It prints; it asserts nothing.
import { IDBFactory } from 'fake-indexeddb';
import { test } from 'vitest';
import type { CheckinManifest, ManifestTicket } from '../ui/checkin/checkin.records';
import { decideLocally, indexManifest } from '../ui/checkin/localCheck';
import { createOfflineStore } from '../ui/checkin/offlineStore';

const TICKETS = Number(process.env.ZENTIA_BENCH_TICKETS ?? 100_000);
const SCANS = Number(process.env.ZENTIA_BENCH_SCANS ?? 1_000);
const ORIGIN_STORAGE_CHARS = 5_242_880;
const EVENT = 'bench-event';

function buildManifest(count: number): CheckinManifest {
  const tickets: ManifestTicket[] = [];
  for (let i = 0; i < count; i += 1) {
    tickets.push({
      id: 1_000_000 + i,
      code: `ZT-${String(i).padStart(8, '0')}-${(i * 7919) % 9973}`,
      category_name: i % 3 === 0 ? 'VIP' : 'Standard',
      price: i % 3 === 0 ? 4500 : 1500,
      currency_code: 'RSD',
      order:
        i % 10 === 0
          ? null
          : {
              signature: `sig-${i >> 1}`,
              number: 100_000 + (i >> 1),
              status_id: i % 50 === 1 ? 7 : 2,
              is_refunded: false,
              buyer: { name: `Buyer ${i >> 1}`, email: `buyer${i >> 1}@example.test` },
            },
      calendar: { id: 7, date_start: '2025-03-01T18:00:00Z' },
      checkin: i % 20 === 3 ? { id: i, checked_in_at: '2025-03-01T17:00:00Z' } : null,
    });
  }
  return { event: { uuid: EVENT, name: 'Bench event' }, tickets, stats: { entered_count: 0, tickets_total: count, percent: 0 }, synced_at: '2025-03-01T17:00:00Z' };
}

async function timed<T>(fn: () => Promise<T> | T): Promise<[T, number]> {
  const started = performance.now();
  const value = await fn();
  return [value, performance.now() - started];
}

function stats(samples: number[]) {
  const sorted = [...samples].sort((a, b) => a - b);
  const at = (q: number) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))]!;
  return `median ${at(0.5).toFixed(3)} ms, p95 ${at(0.95).toFixed(3)} ms, max ${sorted[sorted.length - 1]!.toFixed(3)} ms (${samples.length} samples)`;
}

const line = (label: string, value: string) => console.log(`${label.padEnd(44)} ${value}`);

test(`offline check-in figures, ${TICKETS} tickets`, async () => {
  const manifest = buildManifest(TICKETS);
  const json = JSON.stringify(manifest);
  const idb = new IDBFactory();
  const store = createOfflineStore({ indexedDB: () => idb, originStorage: () => null });

  const [, saveMs] = await timed(() => store.saveManifest(EVENT, manifest));
  line('manifest stored (JSON size)', `${(json.length / 1e6).toFixed(2)} M characters, ${(Buffer.byteLength(json) / 1_048_576).toFixed(2)} MiB`);
  line('origin storage limit it would have needed', `${((json.length / ORIGIN_STORAGE_CHARS) * 100).toFixed(0)} % of ${ORIGIN_STORAGE_CHARS} characters (UTF-16 key+value)`);
  line('save manifest', `${saveMs.toFixed(1)} ms`);
  await store.close();

  const restarted = createOfflineStore({ indexedDB: () => idb, originStorage: () => null });
  const [loaded, loadMs] = await timed(() => restarted.loadManifest(EVENT));
  line('load after restart (read, parse, index)', `${loadMs.toFixed(1)} ms, ${loaded?.tickets.length ?? 0} tickets`);

  const codes = Array.from({ length: SCANS }, (_, i) => manifest.tickets[(i * 104_729) % TICKETS]!.code);

  const indexed = indexManifest(manifest);
  const lookups: number[] = [];
  for (const code of codes) {
    const started = performance.now();
    decideLocally(indexed, code, { queue: [], confirmed: {} }, { eventUuid: EVENT, now: new Date(), nonce: () => 'n' });
    lookups.push(performance.now() - started);
  }
  line('local decision alone (index lookup)', stats(lookups));

  const checks: number[] = [];
  for (const code of codes) checks.push((await timed(() => restarted.scanOffline(EVENT, code)))[1]);
  line('scanOffline (with queue read)', stats(checks));

  const accepts: number[] = [];
  let accepted = 0;
  for (const code of codes) {
    const [outcome, ms] = await timed(() => restarted.handleOfflineScan(EVENT, code));
    if (outcome.kind === 'result' && outcome.pending) {
      accepted += 1;
      accepts.push(ms);
    }
  }
  line('handleOfflineScan, accepted (check + append)', stats(accepts));

  const queue = await restarted.loadPending(EVENT);
  const template = queue[0]!;
  for (const size of [1_000, 5_000]) {
    const filler = Array.from({ length: size }, (_, i) => ({ ...template, client_nonce: `fill-${size}-${i}`, ticket_id: i }));
    await restarted.savePending(EVENT, filler);
    const appends: number[] = [];
    for (let i = 0; i < 50; i += 1) {
      appends.push((await timed(() => restarted.appendPending(EVENT, { ...template, client_nonce: `extra-${size}-${i}` })))[1]);
    }
    line(`appendPending with ${size} queued`, stats(appends));
  }
  const stored = JSON.stringify(await restarted.loadPending(EVENT));
  line('queue stored (JSON size)', `${(stored.length / 1e3).toFixed(0)} k characters for ${JSON.parse(stored).length} records`);
  line('local acceptances in the scan run', `${accepted} of ${codes.length}`);
  await restarted.close();
}, 600_000);
