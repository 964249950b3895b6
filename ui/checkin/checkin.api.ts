import * as z from 'zod/mini';
import { ApiResponseError, apiSend, envelopeData, fieldErrorsIn, isTransportError, parseAnswer, parseData, segment } from '../core/api';
import { isRecord } from '../core/guards';
import {
  checkinManifestSchema,
  checkinStatsSchema,
  parseScanDetails,
  scanHistoryItemSchema,
  scannerEventSchema,
  SERVER_SUMMARY_COUNTERS,
  syncResultSchema,
  type CheckinManifest,
  type CheckinStats,
  type PendingCheckin,
  type ScanHistoryItem,
  type ScannerEvent,
  type ScanResult,
  type SyncResult,
  type SyncSummary,
} from './checkin.records';

/** Statuses whose bodies carry a scan result although the ticket was not accepted. */
const RESULT_STATUSES = [404, 422];
/** Local acceptances that the service overrules with one of these are conflicts. */
const CONFLICT_RESULTS = new Set(['already_checked_in', 'refunded', 'wrong_event']);

/** A list member of an answer's `data`; absent or null is an empty list. */
function listIn<T>(body: unknown, field: string, item: z.ZodMiniType<T>, what: string): T[] {
  const data = envelopeData(body);
  const list = isRecord(data) ? data[field] : undefined;
  if (list === undefined || list === null) return [];
  return parseAnswer(z.array(item), list, what);
}

/** Builds a result from a scan answer's body; on a refusal status a missing `result` is always `not_found`. */
export function scanResultFromBody(body: Record<string, unknown>, accepted: boolean): ScanResult {
  const fallback = accepted && body.success === true ? 'success' : 'not_found';
  return {
    result: typeof body.result === 'string' && body.result !== '' ? body.result : fallback,
    message: typeof body.message === 'string' ? body.message : '',
    data: parseScanDetails(body.data),
  };
}

/** Any failure of a scan, whatever its cause, reaches the screen as a refusal with the cause's message. */
function scanFailure(error: unknown): ApiResponseError {
  const message = error instanceof Error && error.message ? error.message : 'Network error';
  const body: unknown = isTransportError(error) ? error.response?.data : undefined;
  return new ApiResponseError(message, isRecord(body) ? fieldErrorsIn(body.errors) : undefined);
}

export const UPLOAD_REFUSED_MESSAGE = 'The service refused the upload';

function uploadRefusal(body: Record<string, unknown>): ApiResponseError {
  const message = typeof body.message === 'string' && body.message.trim() !== '' ? body.message : UPLOAD_REFUSED_MESSAGE;
  return new ApiResponseError(message, fieldErrorsIn(body.errors));
}

export function emptySummary(): SyncSummary {
  return { applied: 0, already_checked_in: 0, refunded: 0, wrong_event: 0, not_found: 0, skipped: 0, conflicts: 0 };
}

/** Local successes that the service answered as used, refunded or of another event. */
export function countConflicts(sent: readonly PendingCheckin[], results: readonly SyncResult[]): number {
  const byNonce = new Map(sent.map((record) => [record.client_nonce, record]));
  let conflicts = 0;
  for (const answer of results) {
    const record = byNonce.get(answer.client_nonce);
    if (record?.local_result === 'success' && CONFLICT_RESULTS.has(answer.result)) conflicts += 1;
  }
  return conflicts;
}

function summaryFrom(value: unknown, conflicts: number): SyncSummary {
  const summary = emptySummary();
  if (isRecord(value)) {
    for (const counter of SERVER_SUMMARY_COUNTERS) {
      const n = value[counter];
      if (typeof n === 'number' && Number.isFinite(n)) summary[counter] = n;
    }
  }
  summary.conflicts = conflicts;
  return summary;
}

export interface SyncBatchAnswer {
  results: SyncResult[];
  summary: SyncSummary;
}

// Reads take `data` without consulting `success`; a status other than 2xx is the transport
// error, except for a scan, whose refusals come with a result body.
export const scannerApi = {
  async scan(code: string, eventUuid: string | null): Promise<ScanResult> {
    const body: Record<string, string> = { qrcode: code };
    if (eventUuid) body.event_uuid = eventUuid;
    const answer = await apiSend('post', '/tickets/scan', { body, resultStatuses: RESULT_STATUSES }).catch(
      (error: unknown) => {
        throw scanFailure(error);
      },
    );
    const accepted = answer.status >= 200 && answer.status < 300;
    // A refusal status without a readable body (an HTML error page) is not a result.
    if (!accepted && !isRecord(answer.body)) throw scanFailure(new Error(`Request failed with status code ${answer.status}`));
    return scanResultFromBody(isRecord(answer.body) ? answer.body : {}, accepted);
  },

  async revert(checkinId: number): Promise<void> {
    await apiSend('delete', `/tickets/scan/${segment(checkinId)}`);
  },

  async history(options: { eventUuid?: string | null; limit?: number } = {}): Promise<ScanHistoryItem[]> {
    const params: Record<string, string> = {};
    if (options.eventUuid) params.event_uuid = options.eventUuid;
    if (options.limit) params.limit = String(options.limit);
    const answer = await apiSend('get', '/tickets/scan/history', { params });
    return listIn(answer.body, 'history', scanHistoryItemSchema, 'scan history');
  },

  async events(): Promise<ScannerEvent[]> {
    const answer = await apiSend('get', '/scanner/events');
    return listIn(answer.body, 'events', scannerEventSchema, 'scanner events');
  },

  async stats(eventUuid: string, calendarId?: number | null): Promise<CheckinStats> {
    const params: Record<string, string> = {};
    if (calendarId) params.calendar_id = String(calendarId);
    const answer = await apiSend('get', `/events/${segment(eventUuid)}/checkin/stats`, { params });
    return parseData(checkinStatsSchema, answer.body, 'check-in stats');
  },

  /** Validated before anyone stores it: a broken manifest must fail the download, not later scans. */
  async manifest(eventUuid: string): Promise<CheckinManifest> {
    const answer = await apiSend('get', `/events/${segment(eventUuid)}/checkin/manifest`);
    return parseData(checkinManifestSchema, answer.body, 'check-in manifest');
  },

  async syncBatch(eventUuid: string, records: readonly PendingCheckin[]): Promise<SyncBatchAnswer> {
    if (records.length === 0) return { results: [], summary: emptySummary() };
    const checkins = records.map(({ client_nonce, ticket_code, scanned_at }) => ({ client_nonce, ticket_code, scanned_at }));
    const answer = await apiSend('post', `/events/${segment(eventUuid)}/checkin/sync`, { body: { checkins } });
    // A refusal inside a 2xx applied nothing: the queue must stay as it is.
    if (isRecord(answer.body) && answer.body.success === false) throw uploadRefusal(answer.body);
    const data = envelopeData(answer.body);
    const results = listIn(answer.body, 'results', syncResultSchema, 'sync results');
    return { results, summary: summaryFrom(isRecord(data) ? data.summary : undefined, countConflicts(records, results)) };
  },
};
