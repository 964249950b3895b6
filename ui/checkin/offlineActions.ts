import { useCallback, useEffect, useRef } from 'react';
import { useTranslation } from 'react-i18next';
import { useRevertCheckin } from './checkin.queries';
import type { ScanResult } from './checkin.records';
import { notify } from './notify';
import { useDownloadOfflineManifest, useFlushOfflineQueue, useUndoOfflineCheckin } from './offline.queries';

function useNoConnectionToast() {
  const { t } = useTranslation();
  return useCallback(
    () =>
      notify.show({
        type: 'info',
        text1: t('scanner.offline.toast.noConnectionTitle'),
        text2: t('scanner.offline.toast.noConnectionBody'),
      }),
    [t],
  );
}

/** The status bar's two actions with their toasts. */
export function useOfflineActions(eventUuid: string | null, isOnline: boolean) {
  const { t } = useTranslation();
  const flush = useFlushOfflineQueue();
  const download = useDownloadOfflineManifest();
  const noConnection = useNoConnectionToast();
  const { mutateAsync: flushAsync } = flush;
  const { mutateAsync: downloadAsync } = download;

  const sync = useCallback(async () => {
    if (!eventUuid) return;
    if (!isOnline) return noConnection();
    try {
      const { sent, summary } = await flushAsync(eventUuid);
      if (sent === 0) {
        notify.show({ type: 'info', text1: t('scanner.offline.toast.queueEmptyTitle') });
      } else if (summary.conflicts > 0) {
        notify.show({
          type: 'info',
          text1: t('scanner.offline.toast.syncedTitle'),
          text2: t('scanner.offline.toast.syncedBodyWithConflicts', { applied: summary.applied, conflicts: summary.conflicts }),
        });
      } else {
        notify.show({
          type: 'success',
          text1: t('scanner.offline.toast.syncedTitle'),
          text2: t('scanner.offline.toast.syncedBody', { count: summary.applied }),
        });
      }
    } catch {
      notify.show({ type: 'error', text1: t('scanner.offline.toast.syncFailedTitle'), text2: t('scanner.offline.toast.syncFailedBody') });
    }
  }, [eventUuid, isOnline, flushAsync, noConnection, t]);

  const downloadManifest = useCallback(async () => {
    if (!eventUuid) return;
    if (!isOnline) return noConnection();
    try {
      const manifest = await downloadAsync(eventUuid);
      notify.show({
        type: 'success',
        text1: t('scanner.offline.toast.downloadedTitle'),
        text2: t('scanner.offline.toast.downloadedBody', { count: manifest.tickets.length }),
      });
    } catch {
      notify.show({
        type: 'error',
        text1: t('scanner.offline.toast.downloadFailedTitle'),
        text2: t('scanner.offline.toast.downloadFailedBody'),
      });
    }
  }, [eventUuid, isOnline, downloadAsync, noConnection, t]);

  return { sync, download: downloadManifest, isSyncing: flush.isPending, isDownloading: download.isPending };
}

/**
 * Uploads once per event selection and per return of the connection, as soon as the queue
 * holds a record. Later records wait for the Sync button, another event, or the next
 * reconnection; there is no timer.
 */
export function useAutomaticUpload({
  eventUuid,
  isOnline,
  pendingCount,
  isSyncing,
  sync,
}: {
  eventUuid: string | null;
  isOnline: boolean;
  pendingCount: number;
  isSyncing: boolean;
  sync: () => unknown;
}) {
  const marker = useRef<string | null>(null);
  const lastEvent = useRef(eventUuid);

  useEffect(() => {
    if (lastEvent.current !== eventUuid) {
      lastEvent.current = eventUuid;
      marker.current = null;
    }
    if (!isOnline) {
      marker.current = null;
      return;
    }
    if (eventUuid && pendingCount > 0 && !isSyncing && marker.current !== eventUuid) {
      marker.current = eventUuid;
      void sync();
    }
  }, [eventUuid, isOnline, pendingCount, isSyncing, sync]);
}

/**
 * Undo of the shown check-in. A check-in made here (id 0) is taken out of the queue while it
 * is still there; once it has gone to the service it can only be undone online. Resolves to
 * true when the result sheet should close.
 */
export function useUndoCheckin() {
  const { t } = useTranslation();
  const revert = useRevertCheckin();
  const undoOffline = useUndoOfflineCheckin();
  const { mutateAsync: revertAsync } = revert;
  const { mutateAsync: undoOfflineAsync } = undoOffline;

  const undo = useCallback(
    async (result: ScanResult, eventUuid: string | null): Promise<boolean> => {
      const checkin = result.data?.checkin;
      if (!checkin) return false;
      const cancelled = () =>
        notify.show({ type: 'success', text1: t('scanner.toast.revertedTitle'), text2: t('scanner.toast.revertedBody') });
      const failed = () =>
        notify.show({ type: 'error', text1: t('scanner.toast.revertFailedTitle'), text2: t('scanner.toast.revertFailedBody') });
      try {
        if (checkin.id !== 0) {
          await revertAsync({ checkedInId: checkin.id, eventUuid, orderSignature: result.data?.order?.signature ?? null });
          cancelled();
          return true;
        }
        const event = eventUuid ?? result.data?.event?.uuid;
        const outcome = checkin.client_nonce && event ? await undoOfflineAsync({ eventUuid: event, clientNonce: checkin.client_nonce }) : 'not_queued';
        if (outcome === 'removed') {
          cancelled();
          return true;
        }
        notify.show({
          type: 'info',
          text1: t('scanner.offline.toast.undoUploadedTitle'),
          text2: t('scanner.offline.toast.undoUploadedBody'),
        });
        return false;
      } catch {
        failed();
        return false;
      }
    },
    [revertAsync, undoOfflineAsync, t],
  );

  return { undo, isUndoing: revert.isPending || undoOffline.isPending };
}
