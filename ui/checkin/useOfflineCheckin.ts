import { useState } from 'react';
import type { ConflictsSheetProps } from './components/ConflictsSheet';
import type { OfflineStatusBarProps } from './components/OfflineStatusBar';
import { useClearConflicts, useDroppedManifest, useOfflineConflicts, useOfflineManifest, useOfflinePending, useOfflineStoreChanges } from './offline.queries';
import { useAutomaticUpload, useOfflineActions } from './offlineActions';
import { useNetwork } from '../core/hooks';

/**
 * Everything offline the scanner screen needs for its effective event (or none): the stored
 * manifest's summary, the pending count, the network state, the two actions, the automatic
 * upload, the status bar's inputs and the conflicts sheet's.
 */
export function useOfflineCheckin(eventUuid: string | null, nextDateStart: string | null = null) {
  const network = useNetwork();
  useOfflineStoreChanges();
  const manifestQuery = useOfflineManifest(eventUuid);
  const droppedQuery = useDroppedManifest(eventUuid);
  const pendingQuery = useOfflinePending(eventUuid);
  const conflictsQuery = useOfflineConflicts(eventUuid);
  const actions = useOfflineActions(eventUuid, network.isOnline, nextDateStart);
  const clear = useClearConflicts();
  const [conflictsOpen, setConflictsOpen] = useState(false);
  const summary = eventUuid ? (manifestQuery.data ?? null) : null;
  const pendingCount = eventUuid ? (pendingQuery.data ?? 0) : 0;
  const conflicts = eventUuid ? (conflictsQuery.data ?? []) : [];

  useAutomaticUpload({
    eventUuid,
    isOnline: network.isOnline,
    pendingCount,
    isSyncing: actions.isSyncing,
    sync: actions.sync,
  });

  const statusBar: OfflineStatusBarProps = {
    hasManifest: summary !== null,
    manifestRemoved: eventUuid !== null && droppedQuery.data === true,
    syncedAt: summary?.synced_at ?? null,
    ticketCount: summary?.ticket_count ?? 0,
    pendingCount,
    isOnline: network.isOnline,
    isDownloading: actions.isDownloading,
    isSyncing: actions.isSyncing,
    downloadProgress: actions.downloadProgress,
    conflictCount: conflicts.length,
    onSync: () => void actions.sync(),
    onDownload: () => void actions.download(),
    onShowConflicts: () => setConflictsOpen(true),
  };

  const conflictsSheet: ConflictsSheetProps = {
    open: conflictsOpen && conflicts.length > 0,
    conflicts,
    isClearing: clear.isPending,
    onClose: () => setConflictsOpen(false),
    onClear: () => {
      if (!eventUuid) return;
      clear.mutate(eventUuid, { onSuccess: () => setConflictsOpen(false) });
    },
  };

  return { network, summary, pendingCount, ...actions, statusBar, conflictsSheet };
}
