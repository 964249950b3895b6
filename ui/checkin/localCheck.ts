import type { CheckinManifest, ConfirmedCheckin, ManifestTicket, PendingCheckin, ScanResult } from './checkin.records';

/** The local data cannot decide (the scan goes on to the service), or a full result. */
export type OfflineScanOutcome =
  | { kind: 'miss' }
  | { kind: 'result'; result: ScanResult; /** The new queue record, for an accepted ticket only. */ pending: PendingCheckin | null };

export const MISS: OfflineScanOutcome = { kind: 'miss' };

const PAID = 2;
const REFUNDED = 7;

/** A loaded manifest with its tickets indexed by code, so a check does not walk the list. */
export interface IndexedManifest {
  manifest: CheckinManifest;
  byCode: Map<string, ManifestTicket>;
}

export function indexManifest(manifest: CheckinManifest): IndexedManifest {
  const byCode = new Map<string, ManifestTicket>();
  // The first ticket with a code wins, as a walk of the list would find it.
  for (const ticket of manifest.tickets) if (!byCode.has(ticket.code)) byCode.set(ticket.code, ticket);
  return { manifest, byCode };
}

/** What the device knows beyond the manifest: its own queue and the check-ins the service confirmed. */
export interface LocalCheckins {
  queue: readonly PendingCheckin[];
  confirmed: Readonly<Record<string, ConfirmedCheckin>>;
}

type CheckinRecord = { id: number; checked_in_at: string; client_nonce?: string };

/** Random version-4 UUID text, lower case: the identity of one local scan here and in the upload. */
export function newClientNonce(randomBytes: (bytes: Uint8Array) => Uint8Array = fillRandom): string {
  const bytes = randomBytes(new Uint8Array(16));
  bytes[6] = (bytes[6]! & 0x0f) | 0x40;
  bytes[8] = (bytes[8]! & 0x3f) | 0x80;
  const hex = Array.from(bytes, (b) => b.toString(16).padStart(2, '0')).join('');
  return `${hex.slice(0, 8)}-${hex.slice(8, 12)}-${hex.slice(12, 16)}-${hex.slice(16, 20)}-${hex.slice(20)}`;
}

// The service applies a nonce once; two scans sharing one would lose a check-in, so the
// platform's strong random source is used wherever it exists.
function fillRandom(bytes: Uint8Array): Uint8Array {
  if (typeof crypto !== 'undefined' && typeof crypto.getRandomValues === 'function') return crypto.getRandomValues(bytes);
  for (let i = 0; i < bytes.length; i += 1) bytes[i] = Math.floor(Math.random() * 256);
  return bytes;
}

/** A full result built from the manifest alone; throws for an order without its buyer. */
export function buildLocalResult(
  manifest: CheckinManifest,
  ticket: ManifestTicket,
  result: ScanResult['result'],
  checkin: CheckinRecord | null,
): ScanResult {
  const order = ticket.order;
  if (order && !order.buyer) throw new Error(`Manifest ticket ${ticket.id} has an order without its buyer`);
  return {
    result,
    message: '',
    data: {
      ticket: {
        id: ticket.id,
        code: ticket.code,
        category_name: ticket.category_name,
        price: ticket.price,
        currency_code: ticket.currency_code,
      },
      order: order
        ? {
            signature: order.signature,
            number: order.number,
            status_id: order.status_id,
            buyer: { name: order.buyer?.name ?? null, email: order.buyer?.email ?? null, phone: '' },
          }
        : null,
      event: {
        uuid: manifest.event.uuid,
        name: manifest.event.name,
        calendar_id: ticket.calendar?.id ?? null,
        calendar_starts_at: ticket.calendar?.date_start ?? null,
      },
      expected_event: null,
      checkin,
      previous_check_ins: [],
      stats: manifest.stats,
    },
  };
}

/**
 * The local check of one ticket. Its date is not checked: every ticket of the manifest is
 * valid for every date of the event.
 */
export function decideLocally(
  indexed: IndexedManifest,
  code: string,
  local: LocalCheckins,
  scan: { eventUuid: string; now: Date; nonce: () => string },
): OfflineScanOutcome {
  const ticket = indexed.byCode.get(code);
  if (!ticket) return MISS;
  const { manifest } = indexed;
  const answer = (result: ScanResult['result'], checkin: CheckinRecord | null, pending: PendingCheckin | null = null) =>
    ({ kind: 'result', result: buildLocalResult(manifest, ticket, result, checkin), pending }) as const;

  if (ticket.order && (ticket.order.is_refunded || ticket.order.status_id === REFUNDED)) return answer('refunded', null);
  if (ticket.checkin) return answer('already_checked_in', { id: ticket.checkin.id, checked_in_at: ticket.checkin.checked_in_at });
  // Uploaded check-ins leave the queue but the manifest still shows the ticket unused:
  // without this a used ticket would admit a second person.
  const confirmed = local.confirmed[String(ticket.id)];
  if (confirmed) return answer('already_checked_in', { id: confirmed.checkin_id, checked_in_at: confirmed.checked_in_at });
  const queued = local.queue.find((record) => record.ticket_id === ticket.id);
  if (queued) return answer('already_checked_in', { id: 0, checked_in_at: queued.scanned_at });
  if (ticket.order && ticket.order.status_id !== PAID) return MISS;

  const scannedAt = scan.now.toISOString();
  const pending: PendingCheckin = {
    client_nonce: scan.nonce(),
    event_uuid: scan.eventUuid,
    ticket_id: ticket.id,
    ticket_code: ticket.code,
    scanned_at: scannedAt,
    local_result: 'success',
  };
  return answer('success', { id: 0, checked_in_at: scannedAt, client_nonce: pending.client_nonce }, pending);
}
