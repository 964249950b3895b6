import axios from 'axios';
import * as z from 'zod/mini';
import { apiClient, ApiResponseError, type FieldErrors } from '../core/api';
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
const RESULT_STATUSES = new Set([200, 404, 422]);
/** Local acceptances that the service overrules with one of these are conflicts. */
const CONFLICT_RESULTS = new Set(['already_checked_in', 'refunded', 'wrong_event']);

const isRecord = (value: unknown): value is Record<string, unknown> =>
  typeof value === 'object' && value !== null && !Array.isArray(value);

/** The `data` of an envelope; `success` is not consulted by this domain's reads. */
function envelopeData(body: unknown): unknown {
  return isRecord(body) ? body.data : undefined;
}

function listIn<T>(body: unknown, field: string, item: z.ZodMiniType<T>, what: string): T[] {
  const data = envelopeData(body);
  const list = isRecord(data) ? data[field] : undefined;
  if (list === undefined || list === null) return [];
  return parseOrThrow(z.array(item), list, what);
}

function parseOrThrow<T>(schema: z.ZodMiniType<T>, value: unknown, what: string): T {
  const parsed = schema.safeParse(value);
  if (!parsed.success) throw new Error(`Malformed ${what} in the service's answer: ${z.prettifyError(parsed.error)}`);
  return parsed.data;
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

function scanFailure(error: unknown): ApiResponseError {
  const message = error instanceof Error && error.message ? error.message : 'Network error';
  const body: unknown = axios.isAxiosError(error) ? error.response?.data : undefined;
  const errors = isRecord(body) && isRecord(body.errors) ? (body.errors as FieldErrors) : undefined;
  return new ApiResponseError(message, errors);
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

// Check-in endpoints answer a refused ticket with a non-2xx status, so this record reads
// envelopes itself instead of going through apiGet/apiPost; apiClient still adds the
// headers, the time-out and the token refresh.
export const scannerApi = {
  async scan(code: string, eventUuid: string | null): Promise<ScanResult> {
    const body: Record<string, string> = { qrcode: code };
    if (eventUuid) body.event_uuid = eventUuid;
    try {
      const answer = await apiClient.post<unknown>('/tickets/scan', body);
      return scanResultFromBody(isRecord(answer.data) ? answer.data : {}, true);
    } catch (error) {
      const response = axios.isAxiosError(error) ? error.response : undefined;
      if (response && RESULT_STATUSES.has(response.status) && isRecord(response.data)) {
        return scanResultFromBody(response.data, false);
      }
      throw scanFailure(error);
    }
  },

  async revert(checkinId: number): Promise<void> {
    await apiClient.delete(`/tickets/scan/${encodeURIComponent(String(checkinId))}`);
  },

  async history(options: { eventUuid?: string | null; limit?: number } = {}): Promise<ScanHistoryItem[]> {
    const params: Record<string, string> = {};
    if (options.eventUuid) params.event_uuid = options.eventUuid;
    if (options.limit) params.limit = String(options.limit);
    const answer = await apiClient.get<unknown>('/tickets/scan/history', { params });
    return listIn(answer.data, 'history', scanHistoryItemSchema, 'scan history');
  },

  async events(): Promise<ScannerEvent[]> {
    const answer = await apiClient.get<unknown>('/scanner/events');
    return listIn(answer.data, 'events', scannerEventSchema, 'scanner events');
  },

  async stats(eventUuid: string, calendarId?: number | null): Promise<CheckinStats> {
    const params: Record<string, string> = {};
    if (calendarId) params.calendar_id = String(calendarId);
    const answer = await apiClient.get<unknown>(`/events/${encodeURIComponent(eventUuid)}/checkin/stats`, { params });
    return parseOrThrow(checkinStatsSchema, envelopeData(answer.data), 'check-in stats');
  },

  /** Validated before anyone stores it: a broken manifest must fail the download, not later scans. */
  async manifest(eventUuid: string): Promise<CheckinManifest> {
    const answer = await apiClient.get<unknown>(`/events/${encodeURIComponent(eventUuid)}/checkin/manifest`);
    return parseOrThrow(checkinManifestSchema, envelopeData(answer.data), 'check-in manifest');
  },

  async syncBatch(eventUuid: string, records: readonly PendingCheckin[]): Promise<SyncBatchAnswer> {
    if (records.length === 0) return { results: [], summary: emptySummary() };
    const checkins = records.map(({ client_nonce, ticket_code, scanned_at }) => ({ client_nonce, ticket_code, scanned_at }));
    const answer = await apiClient.post<unknown>(`/events/${encodeURIComponent(eventUuid)}/checkin/sync`, { checkins });
    const data = envelopeData(answer.data);
    const rawResults = isRecord(data) ? data.results : undefined;
    const results = rawResults == null ? [] : parseOrThrow(z.array(syncResultSchema), rawResults, 'sync results');
    return { results, summary: summaryFrom(isRecord(data) ? data.summary : undefined, countConflicts(records, results)) };
  },
};
