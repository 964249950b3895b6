import { useMutation, useQuery, useQueryClient } from '@tanstack/react-query';
import { scannerApi } from './checkin.api';
import { scannerKeys } from './checkin.keys';
import { offlineStore } from './offlineStore';
import { flushOfflineQueue } from './offlineUpload';

const MINUTE = 60_000;

// These read and write the device's own storage, or guard the network themselves: the cache
// must not hold them back while the browser reports no connection.
const LOCAL = 'always' as const;

/** The stored manifest of an event (read from the device, not the network). */
export function useOfflineManifest(eventUuid: string | null) {
  return useQuery({
    queryKey: scannerKeys.offlineManifest(eventUuid),
    queryFn: () => offlineStore.loadManifest(eventUuid ?? ''),
    enabled: Boolean(eventUuid),
    networkMode: LOCAL,
    staleTime: 5 * MINUTE,
    gcTime: 30 * MINUTE,
    // A manifest can hold 100,000 tickets; comparing them deeply on every re-read costs more than it saves.
    structuralSharing: false,
  });
}

/** The event's queue of check-ins waiting for upload. */
export function useOfflinePending(eventUuid: string | null) {
  return useQuery({
    queryKey: scannerKeys.offlinePending(eventUuid),
    queryFn: () => offlineStore.loadPending(eventUuid ?? ''),
    enabled: Boolean(eventUuid),
    networkMode: LOCAL,
    staleTime: 0,
    gcTime: 30 * MINUTE,
  });
}

export function useDownloadOfflineManifest() {
  const queryClient = useQueryClient();
  return useMutation({
    networkMode: LOCAL,
    mutationFn: async (eventUuid: string) => {
      const startedAt = Date.now();
      const manifest = await scannerApi.manifest(eventUuid);
      await offlineStore.saveManifest(eventUuid, manifest, startedAt);
      return manifest;
    },
    onSuccess: (_manifest, eventUuid) =>
      queryClient.invalidateQueries({ queryKey: scannerKeys.offlineManifest(eventUuid) }),
  });
}

export function useClearOfflineManifest() {
  const queryClient = useQueryClient();
  return useMutation({
    networkMode: LOCAL,
    mutationFn: (eventUuid: string) => offlineStore.deleteManifest(eventUuid),
    onSuccess: (_void, eventUuid) =>
      queryClient.invalidateQueries({ queryKey: scannerKeys.offlineManifest(eventUuid) }),
  });
}

export function useFlushOfflineQueue() {
  const queryClient = useQueryClient();
  return useMutation({
    networkMode: LOCAL,
    mutationFn: (eventUuid: string) => flushOfflineQueue(offlineStore, eventUuid),
    onSuccess: (_outcome, eventUuid) => {
      void queryClient.invalidateQueries({ queryKey: scannerKeys.offlinePending(eventUuid) });
      void queryClient.invalidateQueries({ queryKey: scannerKeys.offlineManifest(eventUuid) });
      void queryClient.invalidateQueries({ queryKey: scannerKeys.eventStats(eventUuid) });
      void queryClient.invalidateQueries({ queryKey: scannerKeys.allHistory() });
    },
  });
}

/** Undo of a check-in made here (id 0): removes its record while it is still queued. */
export function useUndoOfflineCheckin() {
  const queryClient = useQueryClient();
  return useMutation({
    networkMode: LOCAL,
    mutationFn: ({ eventUuid, clientNonce }: { eventUuid: string; clientNonce: string }) =>
      offlineStore.cancelPending(eventUuid, clientNonce),
    onSuccess: (_outcome, { eventUuid }) =>
      queryClient.invalidateQueries({ queryKey: scannerKeys.offlinePending(eventUuid) }),
  });
}
