/**
 * Writing and replacing an event's manifest. A new manifest is sealed and written in chunks
 * under a generation of its own (with a salt of its own) while the one in force keeps
 * answering scans; one short transaction then switches the event's summary to it, and the old
 * generation is deleted in chunks after. No transaction touching the tickets runs long, so a
 * door scan never waits behind a download.
 */
import * as z from 'zod/mini';
import { checkinStatsSchema, manifestTicketSchema, type ManifestTicket } from './checkin.records';
import { eventRange, generationRange, inTransaction, requestResult, STORES, type GenerationRow, type SummaryRow } from './offlineDatabase';
import type { ManifestSummary, SaveManifestOptions } from './offlineStore.types';
import { newSalt, normaliseCode, randomSource, sealForStorage, type SealedTicket } from './ticketSeal';

/**
 * Tickets per write transaction. A scan waits for the one being written (about 25 ms for 200
 * here); larger chunks barely speed the whole up, since each ticket costs its own write.
 */
export const TICKET_CHUNK = 200;
/** A generation still "writing" after this long belongs to a download that died. */
const ABANDONED_WRITE_MS = 60 * 60 * 1000;

const manifestHeadSchema = z.looseObject({
  event: z.looseObject({ uuid: z.string(), name: z.string() }),
  tickets: z.array(z.unknown()),
  stats: checkinStatsSchema,
  synced_at: z.string(),
});
export type ManifestHead = z.infer<typeof manifestHeadSchema>;

/** The manifest's own fields, checked before any ticket is; the tickets stay unchecked. */
export function parseManifestHead(value: unknown): ManifestHead {
  const parsed = manifestHeadSchema.safeParse(value);
  if (!parsed.success) throw new Error(`The check-in manifest is malformed: ${parsed.error.issues[0]?.path.join('.') || 'top level'}`);
  return parsed.data;
}

export function validTicket(value: unknown, index: number): ManifestTicket {
  const parsed = manifestTicketSchema.safeParse(value);
  if (!parsed.success) throw new Error(`Manifest ticket ${index} is malformed: ${parsed.error.issues[0]?.path.join('.') || 'not an object'}`);
  return parsed.data;
}

export function newGeneration(now: number): number {
  // Two windows may download at once; each writes its own generation.
  return now * 1000 + Math.floor(Math.random() * 1000);
}

/**
 * Seals the tickets whose codes were not seen before in this generation (the first ticket with
 * a code wins, as a walk of the list would find it); `seen` holds the normalised codes.
 */
export function sealTickets(event: string, salt: Uint8Array, tickets: readonly ManifestTicket[], seen: Set<string>): Array<{ lookup: string; sealed: SealedTicket }> {
  const random = randomSource();
  const sealed: Array<{ lookup: string; sealed: SealedTicket }> = [];
  for (const ticket of tickets) {
    const code = normaliseCode(ticket.code);
    if (seen.has(code)) continue;
    seen.add(code);
    sealed.push(sealForStorage(event, salt, ticket, random));
  }
  return sealed;
}

export function summaryOf(row: SummaryRow): ManifestSummary {
  return {
    event_uuid: row.event_uuid,
    name: row.name,
    next_date_start: row.next_date_start,
    ticket_count: row.ticket_count,
    synced_at: row.synced_at,
    stats: row.stats,
  };
}

function summaryRow(event: string, head: ManifestHead, count: number, generation: number, salt: Uint8Array<ArrayBuffer>, takenAt: number, nextDateStart: string | null, account: string | null): SummaryRow {
  return {
    event_uuid: event,
    name: head.event.name,
    next_date_start: nextDateStart,
    ticket_count: count,
    synced_at: head.synced_at,
    stats: head.stats,
    generation,
    taken_at: takenAt,
    salt,
    account,
  };
}

/** Replaces the event's manifest; see the module comment for how. */
export async function replaceManifest(
  db: IDBDatabase,
  event: string,
  manifest: unknown,
  options: SaveManifestOptions,
  now: () => number,
): Promise<ManifestSummary> {
  const head = parseManifestHead(manifest);
  // Fails before anything is written where the page cannot seal: never stored readable.
  randomSource();
  const salt = newSalt();
  const startedAt = now();
  const generation = newGeneration(startedAt);
  const writing: GenerationRow = { event_uuid: event, generation, state: 'writing', started_at: startedAt };
  await inTransaction(db, [STORES.generations], 'readwrite', async (tx) => void (await requestResult(tx.objectStore(STORES.generations).put(writing))));

  const total = head.tickets.length;
  const seen = new Set<string>();
  const sealChunk = (from: number) =>
    sealTickets(
      event,
      salt,
      head.tickets.slice(from, from + TICKET_CHUNK).map((ticket, i) => validTicket(ticket, from + i)),
      seen,
    );
  try {
    let sealed = total > 0 ? sealChunk(0) : [];
    for (let from = 0; from < total; from += TICKET_CHUNK) {
      const chunk = sealed;
      // Relaxed: a manifest lost to a power cut is downloaded again; nobody was admitted by it yet.
      const writing = inTransaction(
        db,
        [STORES.tickets],
        'readwrite',
        async (tx) => {
          const tickets = tx.objectStore(STORES.tickets);
          for (const { lookup, sealed: box } of chunk) tickets.put(box, [event, generation, lookup]);
        },
        'relaxed',
      );
      const next = from + TICKET_CHUNK;
      // The next chunk is sealed while this one is written (the puts are already on their way).
      [, sealed] = await Promise.all([writing, Promise.resolve().then(() => (next < total ? sealChunk(next) : []))]);
      options.onProgress?.(Math.min(next, total), total);
    }
  } catch (error) {
    await retire(db, event, generation, now).catch(() => undefined);
    throw error;
  }
  if (total === 0) options.onProgress?.(0, 0);

  const row = summaryRow(event, head, seen.size, generation, salt, options.downloadStartedAt ?? startedAt, options.nextDateStart ?? null, options.account ?? null);
  await inTransaction(
    db,
    [STORES.summaries, STORES.generations, STORES.dropped],
    'readwrite',
    async (tx) => {
      const summaries = tx.objectStore(STORES.summaries);
      const generations = tx.objectStore(STORES.generations);
      const previous = await requestResult<SummaryRow | undefined>(summaries.get(event));
      if (previous) generations.put({ event_uuid: event, generation: previous.generation, state: 'retired', started_at: startedAt } satisfies GenerationRow);
      generations.put({ ...writing, state: 'active' } satisfies GenerationRow);
      // Keep the date the event list gave before, when this download was not told one.
      if (options.nextDateStart === undefined && previous) row.next_date_start = previous.next_date_start;
      summaries.put(row);
      tx.objectStore(STORES.dropped).delete(event);
    },
    'strict',
  );
  await removeRetired(db, event, now());
  return summaryOf(row);
}

async function retire(db: IDBDatabase, event: string, generation: number, now: () => number): Promise<void> {
  await inTransaction(db, [STORES.generations], 'readwrite', async (tx) => {
    tx.objectStore(STORES.generations).put({ event_uuid: event, generation, state: 'retired', started_at: now() } satisfies GenerationRow);
  });
  await removeRetired(db, event, now());
}

export async function deleteManifest(db: IDBDatabase, event: string, now: () => number): Promise<void> {
  await inTransaction(
    db,
    [STORES.summaries, STORES.generations, STORES.dropped],
    'readwrite',
    async (tx) => {
      tx.objectStore(STORES.dropped).delete(event);
      const summaries = tx.objectStore(STORES.summaries);
      const previous = await requestResult<SummaryRow | undefined>(summaries.get(event));
      if (!previous) return;
      summaries.delete(event);
      tx.objectStore(STORES.generations).put({ event_uuid: event, generation: previous.generation, state: 'retired', started_at: now() } satisfies GenerationRow);
    },
    'strict',
  );
  await removeRetired(db, event, now());
}

/** Deletes the tickets of retired and abandoned generations, a chunk per transaction. */
export async function removeRetired(db: IDBDatabase, event: string, now: number): Promise<void> {
  const rows = await inTransaction(db, [STORES.generations], 'readonly', (tx) =>
    requestResult<GenerationRow[]>(tx.objectStore(STORES.generations).getAll(eventRange(event))),
  );
  const doomed = rows.filter((r) => r.state === 'retired' || (r.state === 'writing' && r.started_at < now - ABANDONED_WRITE_MS));
  for (const { generation } of doomed) {
    let more = true;
    while (more) {
      more = await inTransaction(
        db,
        [STORES.tickets],
        'readwrite',
        async (tx) => {
          const tickets = tx.objectStore(STORES.tickets);
          const keys = await requestResult(tickets.getAllKeys(generationRange(event, generation), TICKET_CHUNK));
          if (keys.length > 0) tickets.delete(IDBKeyRange.bound(keys[0], keys[keys.length - 1]));
          return keys.length === TICKET_CHUNK;
        },
        'relaxed',
      );
    }
    await inTransaction(db, [STORES.generations], 'readwrite', async (tx) => {
      tx.objectStore(STORES.generations).delete([event, generation]);
    });
  }
}
