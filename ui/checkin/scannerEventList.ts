import { useMemo } from 'react';
import { useNetwork } from '../core/hooks';
import { useScannerEvents } from './checkin.queries';
import type { ScannerEvent } from './checkin.records';
import { useStoredManifestEvents } from './offline.queries';
import type { ManifestSummary } from './offlineStore.types';

export const storedEvent = (summary: ManifestSummary): ScannerEvent => ({
  uuid: summary.event_uuid,
  name: summary.name,
  next_calendar: summary.next_date_start ? { date_start: summary.next_date_start } : null,
});

/**
 * The events to scan for. The service's list when it answers; when it cannot (an error, or no
 * connection), the events whose manifests are stored here, so a door restarted without the
 * service still offers its event. The stored ones are not merged into a list the service gave:
 * it knows which events are still on, and a stored manifest of a past event would only clutter
 * the picker. While the service is failing, a list it gave earlier is kept beside them.
 */
export function chooseScannerEvents(service: ScannerEvent[] | undefined, serviceFailed: boolean, stored: readonly ManifestSummary[] | undefined): ScannerEvent[] {
  if (!serviceFailed) return service ?? [];
  const list = [...(service ?? [])];
  const listed = new Set(list.map((e) => e.uuid));
  for (const summary of stored ?? []) if (!listed.has(summary.event_uuid)) list.push(storedEvent(summary));
  return list;
}

export function useScannerEventList(): { events: ScannerEvent[]; isLoading: boolean; fromDevice: boolean } {
  const network = useNetwork();
  const service = useScannerEvents();
  const stored = useStoredManifestEvents();
  // A query waiting for the connection is paused rather than failed, and one retrying after a
  // failure is pending again: neither has a list yet, so the stored events stay offered.
  const serviceFailed =
    !network.isOnline || service.isError || service.fetchStatus === 'paused' || (service.data === undefined && service.failureCount > 0);
  const events = useMemo(() => chooseScannerEvents(service.data, serviceFailed, stored.data), [service.data, serviceFailed, stored.data]);
  const isLoading = serviceFailed ? stored.isPending : service.isPending;
  return { events, isLoading, fromDevice: serviceFailed };
}
