import type { CheckinManifest, CheckinStats, PendingCheckin, ScanResult, SyncResult } from './checkin.records';
import type { OfflineScanOutcome } from './localCheck';

/**
 * What the device keeps about a stored manifest beside its tickets: enough to list the event
 * on the scanner while the service is unreachable, and to draw the offline status bar without
 * reading 100,000 tickets.
 */
export interface ManifestSummary {
  event_uuid: string;
  name: string;
  /** Start of the event's next date as the scanner's event list gave it at download time. */
  next_date_start: string | null;
  ticket_count: number;
  synced_at: string;
  /** Check-in counters when the manifest was built; copied into local results. */
  stats: CheckinStats;
}

/** What undoing a check-in made on this device found. */
export type CancelOutcome =
  /** Still queued and not being sent: taken out, nothing reached the service. */
  | { kind: 'removed' }
  /** An upload holds it right now: it can only be undone online once that upload is settled. */
  | { kind: 'uploading' }
  /** The service recorded it: undo online with this check-in id. */
  | { kind: 'confirmed'; checkinId: number }
  /** Nothing known here under this nonce. */
  | { kind: 'not_queued' };

/** A scan accepted here that the service had already decided otherwise. */
export interface ConflictRecord {
  client_nonce: string;
  event_uuid: string;
  ticket_code: string;
  /** Not stored: read from the sealed manifest with the code when the conflicts are loaded. */
  buyer_name: string | null;
  /** When this device admitted the ticket. */
  scanned_at: string;
  /** The service's answer: already_checked_in, refunded or wrong_event. */
  service_result: string;
  /** When the service had the ticket checked in, when it said so. */
  service_checked_in_at: string | null;
}

/** A manifest an earlier version stored readable, removed by the upgrade. */
export interface DroppedManifest {
  event_uuid: string;
  name: string;
  dropped_at: number;
}

export interface SaveManifestOptions {
  /** Confirmations received before this time (ms) are dropped: the new manifest knows them. */
  downloadStartedAt?: number;
  nextDateStart?: string | null;
  /** The account downloading it (see deviceAccount.ts). */
  account?: string | null;
  /** Tickets written so far, for a progress bar. */
  onProgress?: (stored: number, total: number) => void;
}

/**
 * The device's check-in data: per event a manifest, a queue of check-ins waiting for upload,
 * the check-ins the service confirmed and the tickets it refused, and the conflicts of the
 * last uploads. Every operation reads and writes only what concerns its ticket or chunk, in
 * transactions that windows and tabs on the same data share.
 */
export interface OfflineStore {
  loadManifestSummary(event: string): Promise<ManifestSummary | null>;
  /**
   * The summaries of the manifests this account downloaded: the scanner's event list when the
   * service cannot answer. Another account's downloads are not offered (their queues stay).
   */
  listManifestSummaries(account: string | null): Promise<ManifestSummary[]>;
  /** Validates each ticket on the way in and replaces the event's manifest at once; the queue is untouched. */
  saveManifest(event: string, manifest: CheckinManifest, options?: SaveManifestOptions): Promise<ManifestSummary>;
  deleteManifest(event: string): Promise<void>;
  /** Whether the event's manifest was removed by an upgrade and not downloaded again since. */
  loadDroppedManifest(event: string): Promise<DroppedManifest | null>;

  countPending(event: string): Promise<number>;
  /** The queue in scanning order. */
  loadPending(event: string): Promise<PendingCheckin[]>;
  /** Appends unless a record with that nonce is queued already. */
  appendPending(event: string, record: PendingCheckin): Promise<void>;
  removePendingByNonces(event: string, nonces: ReadonlySet<string> | readonly string[]): Promise<void>;

  /**
   * The local check alone; changes nothing. Codes compare without regard to letter case and
   * surrounding spaces. A record that does not open is a miss marked unreadable.
   */
  scanOffline(event: string, code: string): Promise<OfflineScanOutcome>;
  /** The local check and, for an accepted ticket, the append of its record, in one transaction. */
  handleOfflineScan(event: string, code: string): Promise<OfflineScanOutcome>;
  /**
   * Remembers what the service answered to an online scan of the event's ticket: an admission
   * (success, already_checked_in) or a refusal (refunded, wrong_event, not_found). Nothing is
   * stored without a manifest of the event.
   */
  recordOnlineResult(event: string, result: ScanResult): Promise<void>;

  /** Undo of a check-in made here, decided in one transaction against an upload in flight. */
  cancelCheckin(event: string, clientNonce: string): Promise<CancelOutcome>;
  /** After a check-in was reverted on the service: the ticket may be admitted again here. */
  forgetCheckin(event: string, ticketId: number): Promise<void>;

  /**
   * Reads up to `max` queued records that no live upload holds and marks them as being sent,
   * in one transaction. A mark expires after `leaseMs`, so a crash mid-upload does not hold
   * records for ever.
   */
  beginUpload(event: string, max: number, leaseMs?: number): Promise<PendingCheckin[]>;
  /** The upload failed: the records are queued as before and may be undone again. */
  abandonUpload(event: string, nonces: readonly string[]): Promise<void>;
  /**
   * Applies the service's answer in one transaction: removes the records it answered (other
   * than `skipped`), remembers confirmations with their check-in ids and refusals with their
   * results, keeps conflicts, and clears the marks of records it left unanswered.
   */
  settleUpload(event: string, sent: readonly PendingCheckin[], results: readonly SyncResult[]): Promise<{ conflicts: ConflictRecord[] }>;
  loadConflicts(event: string): Promise<ConflictRecord[]>;
  clearConflicts(event: string): Promise<void>;

  /** Drops the connection; the next operation reopens. */
  close(): Promise<void>;
}
