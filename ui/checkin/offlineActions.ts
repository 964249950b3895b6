import { useCallback, useEffect, useRef } from 'react';
import { useTranslation } from 'react-i18next';
import { useRevertCheckin } from './checkin.queries';
import type { ScanResult } from './checkin.records';
import { notify } from './notify';
import { useDownloadOfflineManifest, useFlushOfflineQueue, useUndoOfflineCheckin } from './offline.queries';
import { offlineStore } from './offlineStore';
import type { CancelOutcome } from './offlineStore.types';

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
export function useOfflineActions(eventUuid: string | null, isOnline: boolean, nextDateStart: string | null = null) {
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
      const summary = await downloadAsync({ eventUuid, nextDateStart });
      notify.show({
        type: 'success',
        text1: t('scanner.offline.toast.downloadedTitle'),
        text2: t('scanner.offline.toast.downloadedBody', { count: summary.ticket_count }),
      });
    } catch {
      notify.show({
        type: 'error',
        text1: t('scanner.offline.toast.downloadFailedTitle'),
        text2: t('scanner.offline.toast.downloadFailedBody'),
      });
    }
  }, [eventUuid, isOnline, nextDateStart, downloadAsync, noConnection, t]);

  return { sync, download: downloadManifest, isSyncing: flush.isPending, isDownloading: download.isPending, downloadProgress: download.progress };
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
 * Undo of the shown check-in. An online check-in is reverted on the service. One made here
 * (id 0) is taken out of the queue while it is still there; once the service recorded it, it
 * is reverted online with the id the upload returned; while an upload holds it, the staff are
 * told to undo it online later. Resolves to true when the result sheet should close.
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
      const event = eventUuid ?? result.data?.event?.uuid ?? null;
      const ticketId = result.data?.ticket?.id;
      const revertOnline = async (checkedInId: number) => {
        await revertAsync({ checkedInId, eventUuid, orderSignature: result.data?.order?.signature ?? null });
        // The ticket may be admitted again here, whatever the stored manifest says.
        if (event && ticketId !== undefined) await offlineStore.forgetCheckin(event, ticketId).catch(() => undefined);
        notify.show({ type: 'success', text1: t('scanner.toast.revertedTitle'), text2: t('scanner.toast.revertedBody') });
        return true;
      };
      try {
        if (checkin.id !== 0) return await revertOnline(checkin.id);
        const outcome: CancelOutcome =
          checkin.client_nonce && event ? await undoOfflineAsync({ eventUuid: event, clientNonce: checkin.client_nonce }) : { kind: 'not_queued' };
        if (outcome.kind === 'removed') {
          notify.show({ type: 'success', text1: t('scanner.toast.revertedTitle'), text2: t('scanner.toast.revertedBody') });
          return true;
        }
        if (outcome.kind === 'confirmed') return await revertOnline(outcome.checkinId);
        notify.show({
          type: 'info',
          text1: t('scanner.offline.toast.undoUploadedTitle'),
          text2: t('scanner.offline.toast.undoUploadedBody'),
        });
        return false;
      } catch {
        notify.show({ type: 'error', text1: t('scanner.toast.revertFailedTitle'), text2: t('scanner.toast.revertFailedBody') });
        return false;
      }
    },
    [revertAsync, undoOfflineAsync, t],
  );

  return { undo, isUndoing: revert.isPending || undoOffline.isPending };
}
