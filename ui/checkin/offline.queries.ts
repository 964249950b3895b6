import { useMutation, useQuery, useQueryClient } from '@tanstack/react-query';
import { useEffect, useState } from 'react';
import { scannerKeys } from './checkin.keys';
import { currentDeviceAccount, useDeviceAccount } from './deviceAccount';
import { downloadManifest, type DownloadProgress } from './manifestDownload';
import { offlineStore } from './offlineStore';
import { flushOfflineQueue } from './offlineUpload';
import { onStoreChange } from './storeChanges';

const MINUTE = 60_000;

// These read and write the device's own storage, or guard the network themselves: the cache
// must not hold them back while the browser reports no connection.
const LOCAL = 'always' as const;

/** The summary of the event's stored manifest (read from the device, not the network). */
export function useOfflineManifest(eventUuid: string | null) {
  return useQuery({
    queryKey: scannerKeys.offlineManifest(eventUuid),
    queryFn: () => offlineStore.loadManifestSummary(eventUuid ?? ''),
    enabled: Boolean(eventUuid),
    networkMode: LOCAL,
    staleTime: 5 * MINUTE,
    gcTime: 30 * MINUTE,
  });
}

/** Whether an update removed the event's readable manifest and it was not downloaded again since. */
export function useDroppedManifest(eventUuid: string | null) {
  return useQuery({
    queryKey: scannerKeys.droppedManifest(eventUuid),
    queryFn: async () => (await offlineStore.loadDroppedManifest(eventUuid ?? '')) !== null,
    enabled: Boolean(eventUuid),
    networkMode: LOCAL,
    staleTime: 5 * MINUTE,
    gcTime: 30 * MINUTE,
  });
}

/**
 * How many check-ins of the event wait for upload. A count, not the records: a queue of
 * 50,000 would cost a long read and a large copy on every change.
 */
export function useOfflinePending(eventUuid: string | null) {
  return useQuery({
    queryKey: scannerKeys.offlinePending(eventUuid),
    queryFn: () => offlineStore.countPending(eventUuid ?? ''),
    enabled: Boolean(eventUuid),
    networkMode: LOCAL,
    staleTime: 0,
    gcTime: 30 * MINUTE,
  });
}

/** Local acceptances of the event that the service had decided otherwise. */
export function useOfflineConflicts(eventUuid: string | null) {
  return useQuery({
    queryKey: scannerKeys.offlineConflicts(eventUuid),
    queryFn: () => offlineStore.loadConflicts(eventUuid ?? ''),
    enabled: Boolean(eventUuid),
    networkMode: LOCAL,
    staleTime: 0,
    gcTime: 30 * MINUTE,
  });
}

/** The events whose manifests are stored here: the event list while the service cannot answer. */
export function useStoredManifestEvents() {
  const account = useDeviceAccount();
  return useQuery({
    queryKey: [...scannerKeys.storedEvents(), account ?? 'nobody'],
    queryFn: () => offlineStore.listManifestSummaries(account),
    networkMode: LOCAL,
    staleTime: 0,
  });
}

/** Re-reads the views when another window, tab or the download worker changed the data. */
export function useOfflineStoreChanges() {
  const queryClient = useQueryClient();
  useEffect(
    () =>
      onStoreChange(({ event, what }) => {
        const key =
          what === 'queue' ? scannerKeys.offlinePending(event) : what === 'conflicts' ? scannerKeys.offlineConflicts(event) : scannerKeys.offlineManifest(event);
        void queryClient.invalidateQueries({ queryKey: key });
        if (what === 'manifest') void queryClient.invalidateQueries({ queryKey: scannerKeys.storedEvents() });
      }),
    [queryClient],
  );
}

export interface DownloadInput {
  eventUuid: string;
  nextDateStart?: string | null;
}

/** Downloads and stores a manifest; `progress` follows the download and then the storing. */
export function useDownloadOfflineManifest() {
  const queryClient = useQueryClient();
  const [progress, setProgress] = useState<DownloadProgress | null>(null);
  const mutation = useMutation({
    networkMode: LOCAL,
    mutationFn: ({ eventUuid, nextDateStart }: DownloadInput) => downloadManifest(eventUuid, { nextDateStart, account: currentDeviceAccount(), onProgress: setProgress }),
    onSettled: () => setProgress(null),
    onSuccess: (_summary, { eventUuid }) => {
      void queryClient.invalidateQueries({ queryKey: scannerKeys.offlineManifest(eventUuid) });
      void queryClient.invalidateQueries({ queryKey: scannerKeys.storedEvents() });
    },
  });
  return { ...mutation, progress };
}

export function useClearOfflineManifest() {
  const queryClient = useQueryClient();
  return useMutation({
    networkMode: LOCAL,
    mutationFn: (eventUuid: string) => offlineStore.deleteManifest(eventUuid),
    onSuccess: (_void, eventUuid) => {
      void queryClient.invalidateQueries({ queryKey: scannerKeys.offlineManifest(eventUuid) });
      void queryClient.invalidateQueries({ queryKey: scannerKeys.storedEvents() });
    },
  });
}

export function useFlushOfflineQueue() {
  const queryClient = useQueryClient();
  const refresh = (eventUuid: string) => {
    void queryClient.invalidateQueries({ queryKey: scannerKeys.offlinePending(eventUuid) });
    void queryClient.invalidateQueries({ queryKey: scannerKeys.offlineConflicts(eventUuid) });
    void queryClient.invalidateQueries({ queryKey: scannerKeys.eventStats(eventUuid) });
    void queryClient.invalidateQueries({ queryKey: scannerKeys.allHistory() });
  };
  return useMutation({
    networkMode: LOCAL,
    mutationFn: (eventUuid: string) => flushOfflineQueue(offlineStore, eventUuid),
    // Chunks settled before a failing one changed the queue too.
    onSettled: (_outcome, _error, eventUuid) => refresh(eventUuid),
  });
}

/** Undo of a check-in made here (id 0), decided by the store against an upload in flight. */
export function useUndoOfflineCheckin() {
  const queryClient = useQueryClient();
  return useMutation({
    networkMode: LOCAL,
    mutationFn: ({ eventUuid, clientNonce }: { eventUuid: string; clientNonce: string }) => offlineStore.cancelCheckin(eventUuid, clientNonce),
    onSuccess: (_outcome, { eventUuid }) => queryClient.invalidateQueries({ queryKey: scannerKeys.offlinePending(eventUuid) }),
  });
}

export function useClearConflicts() {
  const queryClient = useQueryClient();
  return useMutation({
    networkMode: LOCAL,
    mutationFn: (eventUuid: string) => offlineStore.clearConflicts(eventUuid),
    onSuccess: (_void, eventUuid) => queryClient.invalidateQueries({ queryKey: scannerKeys.offlineConflicts(eventUuid) }),
  });
}
