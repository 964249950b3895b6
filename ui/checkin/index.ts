export { countConflicts, emptySummary, scannerApi, scanResultFromBody, type SyncBatchAnswer } from './checkin.api';
export { scannerKeys } from './checkin.keys';
export {
  HISTORY_LIMIT,
  scannerQueries,
  useCheckinStats,
  useRevertCheckin,
  useScanHistory,
  useScanTicket,
  useScannerEvents,
  type RevertCheckinInput,
  type ScanTicketInput,
} from './checkin.queries';
export {
  SCAN_RESULT_CODES,
  type CheckinManifest,
  type CheckinStats,
  type KnownScanResultCode,
  type ManifestTicket,
  type PendingCheckin,
  type ScanDetails,
  type ScanHistoryItem,
  type ScannerEvent,
  type ScanResult,
  type ScanResultCode,
  type SyncResult,
  type SyncSummary,
} from './checkin.records';
export { OfflineStatusBar, type OfflineStatusBarProps } from './components/OfflineStatusBar';
export { type OfflineScanOutcome } from './localCheck';
export { notify } from './notify';
export {
  useClearConflicts,
  useClearOfflineManifest,
  useDownloadOfflineManifest,
  useFlushOfflineQueue,
  useOfflineConflicts,
  useOfflineManifest,
  useOfflinePending,
  useStoredManifestEvents,
  useUndoOfflineCheckin,
} from './offline.queries';
export { useAutomaticUpload, useOfflineActions, useUndoCheckin } from './offlineActions';
export { createOfflineStore, offlineStore, type CancelOutcome, type ConflictRecord, type ManifestSummary, type OfflineStore } from './offlineStore';
export { flushOfflineQueue, UPLOAD_CHUNK, type FlushOutcome } from './offlineUpload';
export { downloadManifest, type DownloadProgress } from './manifestDownload';
export { dispatchScannedCode, useScannedCodeHandler } from './scanDispatch';
export { useScannerEventList } from './scannerEventList';
export { useOfflineCheckin } from './useOfflineCheckin';
