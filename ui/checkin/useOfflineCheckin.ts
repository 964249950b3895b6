import type { OfflineStatusBarProps } from './components/OfflineStatusBar';
import { useOfflineManifest, useOfflinePending } from './offline.queries';
import { useAutomaticUpload, useOfflineActions } from './offlineActions';
import { useNetwork } from '../core/hooks';

/**
 * Everything offline the scanner screen needs for its effective event (or none): the stored
 * manifest and queue, the network state, the two actions, the automatic upload, and the
 * status bar's inputs.
 */
export function useOfflineCheckin(eventUuid: string | null) {
  const network = useNetwork();
  const manifestQuery = useOfflineManifest(eventUuid);
  const pendingQuery = useOfflinePending(eventUuid);
  const actions = useOfflineActions(eventUuid, network.isOnline);
  const manifest = eventUuid ? (manifestQuery.data ?? null) : null;
  const pending = eventUuid ? (pendingQuery.data ?? []) : [];

  useAutomaticUpload({
    eventUuid,
    isOnline: network.isOnline,
    pendingCount: pending.length,
    isSyncing: actions.isSyncing,
    sync: actions.sync,
  });

  const statusBar: OfflineStatusBarProps = {
    hasManifest: manifest !== null,
    syncedAt: manifest?.synced_at ?? null,
    ticketCount: manifest?.tickets.length ?? 0,
    pendingCount: pending.length,
    isOnline: network.isOnline,
    isDownloading: actions.isDownloading,
    isSyncing: actions.isSyncing,
    onSync: () => void actions.sync(),
    onDownload: () => void actions.download(),
  };

  return { network, manifest, pending, ...actions, statusBar };
}
