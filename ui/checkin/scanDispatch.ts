import { useQueryClient } from '@tanstack/react-query';
import { useCallback } from 'react';
import { useTranslation } from 'react-i18next';
import { scannerKeys } from './checkin.keys';
import { useScanTicket } from './checkin.queries';
import type { ScanResult } from './checkin.records';
import type { OfflineScanOutcome } from './localCheck';
import { notify } from './notify';
import { offlineStore } from './offlineStore';

export const NOT_FOUND_OFFLINE: ScanResult = { result: 'not_found', message: '', data: null };

export interface DispatchDeps {
  /** The effective event, or null for "All events" (then every scan goes to the service). */
  eventUuid: string | null;
  isOnline: boolean;
  checkLocally: (eventUuid: string, code: string) => Promise<OfflineScanOutcome>;
  scanOnline: (code: string, eventUuid: string | null) => Promise<ScanResult>;
  /** Keeps the service's answer beside the stored manifest of the result's event, if there is one. */
  recordOnline: (eventUuid: string, result: ScanResult) => Promise<void>;
  /** A record was queued: the queue view should be read again at once. */
  onQueued: (eventUuid: string) => void;
  show: (result: ScanResult) => void;
  onScanFailed: (error: unknown) => void;
  /** Offline, the code's stored record did not open: the staff should know why it is not found. */
  onUnreadableOffline: () => void;
}

/**
 * One scanned or typed code: the local check first when the event has local data, then the
 * service when online; offline, a code the device cannot decide is not found.
 */
export async function dispatchScannedCode(text: string, deps: DispatchDeps): Promise<void> {
  const code = text.trim();
  if (!code) return;
  let unreadable = false;
  if (deps.eventUuid) {
    try {
      const outcome = await deps.checkLocally(deps.eventUuid, code);
      if (outcome.kind === 'result') {
        if (outcome.pending) deps.onQueued(deps.eventUuid);
        deps.show(outcome.result);
        return;
      }
      unreadable = outcome.unreadable === true;
    } catch {
      // A broken local store must not stop the door: the service decides instead.
    }
  }
  if (!deps.isOnline) {
    deps.show(NOT_FOUND_OFFLINE);
    if (unreadable) deps.onUnreadableOffline();
    return;
  }
  let result: ScanResult;
  try {
    result = await deps.scanOnline(code, deps.eventUuid);
  } catch (error) {
    deps.onScanFailed(error);
    return;
  }
  // Before the result shows: the next local scan of this ticket must know what the service said.
  const event = deps.eventUuid ?? result.data?.event?.uuid;
  if (event) await deps.recordOnline(event, result).catch(() => undefined);
  deps.show(result);
}

/** The scanner screen's scan handler, fed by the camera and by manual entry. */
export function useScannedCodeHandler({
  eventUuid,
  isOnline,
  onResult,
}: {
  eventUuid: string | null;
  isOnline: boolean;
  onResult: (result: ScanResult) => void;
}) {
  const queryClient = useQueryClient();
  const { t } = useTranslation();
  const scan = useScanTicket();
  const { mutateAsync } = scan;

  const handleScannedCode = useCallback(
    (text: string) =>
      dispatchScannedCode(text, {
        eventUuid,
        isOnline,
        checkLocally: offlineStore.handleOfflineScan,
        scanOnline: (qrcode, event) => mutateAsync({ qrcode, eventUuid: event }),
        recordOnline: offlineStore.recordOnlineResult,
        onQueued: (event) => void queryClient.invalidateQueries({ queryKey: scannerKeys.offlinePending(event) }),
        show: onResult,
        onScanFailed: () =>
          notify.show({ type: 'error', text1: t('scanner.toast.scanFailedTitle'), text2: t('scanner.toast.scanFailedBody') }),
        onUnreadableOffline: () =>
          notify.show({ type: 'error', text1: t('scanner.offline.toast.unreadableTitle'), text2: t('scanner.offline.toast.unreadableBody') }),
      }),
    [eventUuid, isOnline, mutateAsync, queryClient, onResult, t],
  );

  return { handleScannedCode, isScanning: scan.isPending };
}
