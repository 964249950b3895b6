import * as z from 'zod/mini';
import { isRecord } from '../core/guards';

/** Result codes the client knows; a server may send others, which screens show like `not_found`. */
export const SCAN_RESULT_CODES = ['success', 'already_checked_in', 'wrong_event', 'refunded', 'not_found', 'skipped'] as const;
export type KnownScanResultCode = (typeof SCAN_RESULT_CODES)[number];
export type ScanResultCode = KnownScanResultCode | (string & {});

export const checkinStatsSchema = z.looseObject({
  entered_count: z.number(),
  tickets_total: z.number(),
  percent: z.number(),
});
export type CheckinStats = z.infer<typeof checkinStatsSchema>;

const nullableText = z.nullish(z.string());
const orderNumber = z.nullish(z.union([z.string(), z.number()]));

// Scan details: any field may be absent in a server answer, so each is read on its own (see parseScanDetails).
const ticketDetails = z.looseObject({
  id: z.number(),
  code: z.string(),
  category_name: nullableText,
  price: z.nullish(z.number()),
  currency_code: nullableText,
});
const orderDetails = z.nullable(
  z.looseObject({
    signature: nullableText,
    number: orderNumber,
    status_id: z.nullish(z.number()),
    buyer: z.nullish(z.looseObject({ name: nullableText, email: nullableText, phone: nullableText })),
  }),
);
const eventDetails = z.looseObject({
  uuid: nullableText,
  name: nullableText,
  calendar_id: z.nullish(z.number()),
  calendar_starts_at: nullableText,
});
const checkinDetails = z.nullable(
  z.looseObject({
    id: z.number(),
    checked_in_at: z.string(),
    /** Only on a check-in made here and not yet uploaded: the queue record it lives in. */
    client_nonce: z.optional(z.string()),
  }),
);

const detailFields = {
  ticket: ticketDetails,
  order: orderDetails,
  event: eventDetails,
  expected_event: z.nullable(z.looseObject({})),
  checkin: checkinDetails,
  previous_check_ins: z.array(z.unknown()),
  stats: checkinStatsSchema,
};

export interface ScanDetails {
  ticket?: z.infer<typeof ticketDetails>;
  order?: z.infer<typeof orderDetails>;
  event?: z.infer<typeof eventDetails>;
  expected_event?: z.infer<typeof detailFields.expected_event>;
  checkin?: z.infer<typeof checkinDetails>;
  previous_check_ins?: unknown[];
  stats?: CheckinStats;
}

export interface ScanResult {
  result: ScanResultCode;
  message: string;
  data: ScanDetails | null;
}

/**
 * Reads scan details field by field: one malformed field (a price sent as text) must not
 * throw away the check-in time or the buyer that the door staff need.
 */
export function parseScanDetails(value: unknown): ScanDetails | null {
  if (!isRecord(value)) return null;
  const details: ScanDetails = {};
  const read = <T>(schema: z.ZodMiniType<T>, field: keyof ScanDetails): T | undefined => {
    if (value[field] === undefined) return undefined;
    const parsed = schema.safeParse(value[field]);
    return parsed.success ? parsed.data : undefined;
  };
  const ticket = read(detailFields.ticket, 'ticket');
  if (ticket !== undefined) details.ticket = ticket;
  const order = read(detailFields.order, 'order');
  if (order !== undefined) details.order = order;
  const event = read(detailFields.event, 'event');
  if (event !== undefined) details.event = event;
  const expected = read(detailFields.expected_event, 'expected_event');
  if (expected !== undefined) details.expected_event = expected;
  const checkin = read(detailFields.checkin, 'checkin');
  if (checkin !== undefined) details.checkin = checkin;
  const previous = read(detailFields.previous_check_ins, 'previous_check_ins');
  if (previous !== undefined) details.previous_check_ins = previous;
  const stats = read(detailFields.stats, 'stats');
  if (stats !== undefined) details.stats = stats;
  return details;
}

export const scannerEventSchema = z.looseObject({
  uuid: z.string(),
  name: z.string(),
  next_calendar: z.nullish(z.looseObject({ date_start: nullableText })),
});
export type ScannerEvent = z.infer<typeof scannerEventSchema>;

export const scanHistoryItemSchema = z.looseObject({
  id: z.number(),
  result: z.string(),
  scanned_at: nullableText,
  code: nullableText,
  buyer_name: nullableText,
  order_number: orderNumber,
  event: z.nullish(z.looseObject({ name: nullableText })),
});
export type ScanHistoryItem = z.infer<typeof scanHistoryItemSchema>;

export const syncResultSchema = z.looseObject({
  client_nonce: z.string(),
  result: z.string(),
  // Read when the service sends it: the time that a confirmed ticket was checked in.
  checkin: z.catch(z.nullish(z.looseObject({ id: z.optional(z.number()), checked_in_at: z.optional(z.string()) })), null),
});
export type SyncResult = z.infer<typeof syncResultSchema>;

export const SERVER_SUMMARY_COUNTERS = ['applied', 'already_checked_in', 'refunded', 'wrong_event', 'not_found', 'skipped'] as const;
export type SyncSummary = Record<(typeof SERVER_SUMMARY_COUNTERS)[number] | 'conflicts', number>;

const manifestOrderSchema = z.looseObject({
  signature: z.string(),
  number: z.union([z.string(), z.number()]),
  status_id: z.number(),
  is_refunded: z.boolean(),
  // Promised whenever an order is present; a missing one makes a local check of that ticket fail (a miss).
  buyer: z.optional(z.looseObject({ name: nullableText, email: nullableText })),
});

export const manifestTicketSchema = z.looseObject({
  id: z.number(),
  code: z.string(),
  category_name: z.nullable(z.string()),
  price: z.nullable(z.number()),
  currency_code: z.nullable(z.string()),
  order: z.nullable(manifestOrderSchema),
  calendar: z.nullable(z.looseObject({ id: z.number(), date_start: z.nullable(z.string()) })),
  checkin: z.nullable(z.looseObject({ id: z.number(), checked_in_at: z.string() })),
});
export type ManifestTicket = z.infer<typeof manifestTicketSchema>;

export const checkinManifestSchema = z.looseObject({
  event: z.looseObject({ uuid: z.string(), name: z.string() }),
  tickets: z.array(manifestTicketSchema),
  stats: checkinStatsSchema,
  synced_at: z.string(),
});
export type CheckinManifest = z.infer<typeof checkinManifestSchema>;

export const pendingCheckinSchema = z.object({
  client_nonce: z.string(),
  event_uuid: z.string(),
  ticket_id: z.number(),
  ticket_code: z.string(),
  scanned_at: z.string(),
  local_result: z.literal('success'),
});
export type PendingCheckin = z.infer<typeof pendingCheckinSchema>;

/** A check-in the service confirmed for a ticket (applied now, or found already made). */
export const confirmedCheckinSchema = z.object({
  ticket_id: z.number(),
  checkin_id: z.number(),
  checked_in_at: z.string(),
  /** Local time the confirmation arrived, in milliseconds; a manifest downloaded later supersedes it. */
  confirmed_at: z.number(),
});
export type ConfirmedCheckin = z.infer<typeof confirmedCheckinSchema>;
