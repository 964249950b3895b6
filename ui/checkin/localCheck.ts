import type { CheckinStats, ManifestTicket, PendingCheckin, ScanResult } from './checkin.records';

/** The local data cannot decide (the scan goes on to the service), or a full result. */
export type OfflineScanOutcome =
  | { kind: 'miss'; /** The code's record is stored but did not open (damaged or tampered). */ unreadable?: true }
  | { kind: 'result'; result: ScanResult; /** The new queue record, for an accepted ticket only. */ pending: PendingCheckin | null };

export const MISS: OfflineScanOutcome = { kind: 'miss' };
export const UNREADABLE: OfflineScanOutcome = { kind: 'miss', unreadable: true };

const PAID = 2;
const REFUNDED = 7;

/** What a local result takes from the manifest beside its ticket. */
export interface ManifestInfo {
  event_uuid: string;
  name: string;
  stats: CheckinStats;
}

/** What the service said about the ticket since the manifest was taken. */
export type TicketVerdict =
  | { kind: 'confirmed'; checkin_id: number; checked_in_at: string }
  | { kind: 'refused'; result: string }
  /** Its check-in was undone online: the manifest's check-in no longer holds. */
  | { kind: 'cleared' };

/** Everything the device knows about one ticket beyond the manifest. */
export interface TicketFacts {
  verdict: TicketVerdict | null;
  /** The queued check-in of this ticket, when there is one. */
  queued: { scanned_at: string } | null;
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
  manifest: ManifestInfo,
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
        uuid: manifest.event_uuid,
        name: manifest.name,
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

const isRefunded = (ticket: ManifestTicket) => Boolean(ticket.order && (ticket.order.is_refunded || ticket.order.status_id === REFUNDED));

/**
 * The local check of one ticket found by its code. Its date is not checked: every ticket of the
 * manifest is valid for every date of the event.
 */
export function decideLocally(
  manifest: ManifestInfo,
  ticket: ManifestTicket,
  facts: TicketFacts,
  scan: { now: Date; nonce: () => string },
): OfflineScanOutcome {
  const answer = (result: ScanResult['result'], checkin: CheckinRecord | null, pending: PendingCheckin | null = null) =>
    ({ kind: 'result', result: buildLocalResult(manifest, ticket, result, checkin), pending }) as const;
  const { verdict, queued } = facts;

  if (isRefunded(ticket)) return answer('refunded', null);
  // The service's later word beats the snapshot: a refusal at upload or online is final here,
  // and a ticket it confirmed stays used although the manifest still shows it unused.
  if (verdict?.kind === 'refused') return answer(verdict.result, null);
  if (verdict?.kind === 'confirmed') return answer('already_checked_in', { id: verdict.checkin_id, checked_in_at: verdict.checked_in_at });
  if (ticket.checkin && verdict?.kind !== 'cleared') {
    return answer('already_checked_in', { id: ticket.checkin.id, checked_in_at: ticket.checkin.checked_in_at });
  }
  if (queued) return answer('already_checked_in', { id: 0, checked_in_at: queued.scanned_at });
  if (ticket.order && ticket.order.status_id !== PAID) return MISS;

  const scannedAt = scan.now.toISOString();
  const pending: PendingCheckin = {
    client_nonce: scan.nonce(),
    event_uuid: manifest.event_uuid,
    ticket_id: ticket.id,
    ticket_code: ticket.code,
    scanned_at: scannedAt,
    local_result: 'success',
  };
  return answer('success', { id: 0, checked_in_at: scannedAt, client_nonce: pending.client_nonce }, pending);
}
