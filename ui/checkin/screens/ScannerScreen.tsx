import { useCallback, useEffect, useRef, useState, useSyncExternalStore } from 'react';
import { useTranslation } from 'react-i18next';
import { useDarkScrollbars } from '../../core/layout';
import { useCheckinStats } from '../checkin.queries';
import type { ScannerEvent, ScanResult } from '../checkin.records';
import { CameraTab } from '../components/CameraTab';
import { CheckinStatsBar } from '../components/CheckinStatsBar';
import { ConflictsSheet } from '../components/ConflictsSheet';
import { EventSelectorCard } from '../components/EventSelectorCard';
import { EventSelectorModal } from '../components/EventSelectorModal';
import { ManualEntry } from '../components/ManualEntry';
import { OfflineStatusBar } from '../components/OfflineStatusBar';
import { ScanHistoryList } from '../components/ScanHistoryList';
import { ScannerModeTabs } from '../components/ScannerModeTabs';
import { ScanResultModal } from '../components/ScanResultModal';
import { Spinner } from '../../core/components';
import { useStoragePersistence } from '../../core/hooks';
import { StorageWarning } from '../components/StorageWarning';
import { useUndoCheckin } from '../offlineActions';
import { useScannedCodeHandler } from '../scanDispatch';
import { useScannerEventList } from '../scannerEventList';
import { useOfflineCheckin } from '../useOfflineCheckin';
import { hapticFeedback } from './haptics';
import { useHandheldScanner } from './handheldScanner';
import { acceptReading, effectiveEvent, explainsMissingCamera, feedbackKind, modeAfterResult, type Reading, type SheetExit } from './scannerRules';
import { useScannerScreenStore } from './scannerScreenStore';

function subscribeVisibility(onChange: () => void) {
  document.addEventListener('visibilitychange', onChange);
  return () => document.removeEventListener('visibilitychange', onChange);
}
const isVisible = () => document.visibilityState !== 'hidden';

export interface ScannerScreenProps {
  /** The event to open the scanner for (from an event's page); read once, then cleared. */
  eventUuid?: string;
  onEventParamConsumed: () => void;
}

/** Door check-in: pick the event, then scan by camera, handheld scanner or typed code. */
export function ScannerScreen({ eventUuid, onEventParamConsumed }: ScannerScreenProps) {
  const { t } = useTranslation();
  useDarkScrollbars();
  const { mode, picked, result, cameraGranted, setMode, pick, setResult } = useScannerScreenStore();
  const [pickerOpen, setPickerOpen] = useState(false);
  // A hidden window (minimised, another desktop) is not the screen in front: the camera goes.
  const active = useSyncExternalStore(subscribeVisibility, isVisible, isVisible);

  const { events, isLoading: eventsLoading } = useScannerEventList();
  const effective = effectiveEvent(picked, events);
  const effectiveUuid = effective.event?.uuid ?? null;

  const paramConsumed = useRef(false);
  useEffect(() => {
    if (paramConsumed.current || !eventUuid || events.length === 0) return;
    paramConsumed.current = true;
    pick(events.find((event) => event.uuid === eventUuid) ?? null);
    onEventParamConsumed();
  }, [eventUuid, events, pick, onEventParamConsumed]);

  const offline = useOfflineCheckin(effectiveUuid, effective.event?.next_calendar?.date_start ?? null);
  // Offline mode in a window whose storage dies with it would lose queued check-ins.
  const storageKept = useStoragePersistence() !== 'not-persistent';
  const stats = useCheckinStats(effectiveUuid);

  const showResult = useCallback(
    (next: ScanResult) => {
      setResult(next);
      hapticFeedback(feedbackKind(next));
    },
    [setResult],
  );
  const { handleScannedCode, isScanning } = useScannedCodeHandler({ eventUuid: effectiveUuid, isOnline: offline.network.isOnline, onResult: showResult });
  const { undo, isUndoing } = useUndoCheckin();

  const busy = result !== null || isScanning;
  const busyRef = useRef(busy);
  useEffect(() => {
    busyRef.current = busy;
  }, [busy]);
  const lastReading = useRef<Reading | null>(null);

  /** A code from the camera or a handheld scanner: through the duplicate filter. */
  const onReading = useCallback(
    (text: string) => {
      const accepted = acceptReading(text, Date.now(), lastReading.current, busyRef.current);
      if (!accepted) return;
      lastReading.current = accepted;
      void handleScannedCode(text);
    },
    [handleScannedCode],
  );

  useHandheldScanner({ enabled: active && mode !== 'manual', swallow: pickerOpen, onCode: onReading });

  const closeResult = useCallback(() => {
    lastReading.current = null;
    setResult(null);
  }, [setResult]);
  const leaveResult = useCallback(
    (exit: SheetExit) => {
      closeResult();
      const state = useScannerScreenStore.getState();
      const next = modeAfterResult(exit, state.mode, state.cameraGranted);
      if (next !== state.mode) setMode(next);
    },
    [closeResult, setMode],
  );
  const onUndo = useCallback(async () => {
    if (!result) return;
    if (await undo(result, effectiveUuid)) closeResult();
  }, [result, undo, effectiveUuid, closeResult]);

  const selectEvent = (event: ScannerEvent | null) => {
    pick(event);
    hapticFeedback('selection');
  };

  return (
    // The screen fills the window and only the mode's own area scrolls, so a long history never
    // pushes the mode switch out of sight.
    <div data-testid="scanner-screen" className="flex h-full w-full flex-col bg-[#0B0B0D] text-white">
      <div className="mx-auto flex min-h-0 w-full max-w-[560px] flex-1 flex-col gap-3 px-4 pb-4 pt-5">
        <header className="flex items-center justify-between">
          <h1 className="text-2xl font-bold">{t('scanner.title')}</h1>
          {eventsLoading && events.length === 0 && <Spinner tone="light" size={16} label={t('common.loading')} />}
        </header>
        <EventSelectorCard
          event={effective.event}
          isAuto={effective.isAuto}
          isLoading={eventsLoading}
          isEmpty={!eventsLoading && events.length === 0}
          onOpen={() => setPickerOpen(true)}
          onClear={() => selectEvent(null)}
        />
        {!storageKept && <StorageWarning isOnline={offline.network.isOnline} />}
        {storageKept && effectiveUuid && <OfflineStatusBar {...offline.statusBar} />}
        <div data-testid="scanner-mode-area" className="-mx-1 flex min-h-0 flex-1 flex-col gap-3 overflow-y-auto px-1 pb-1">
          {mode === 'camera' && <CameraTab active={active} paused={busy} isScanning={isScanning} onReading={onReading} />}
          {mode === 'manual' && <ManualEntry isScanning={isScanning} onSubmit={handleScannedCode} />}
          {mode === 'history' && <ScanHistoryList eventUuid={effectiveUuid} />}
          {mode === 'camera' && effectiveUuid && stats.data && <CheckinStatsBar stats={stats.data} />}
        </div>
        <div className="shrink-0 pt-1">
          <ScannerModeTabs mode={mode} onChange={setMode} />
        </div>
      </div>
      <EventSelectorModal
        visible={pickerOpen}
        events={events}
        isLoading={eventsLoading}
        selectedUuid={effectiveUuid}
        onSelect={selectEvent}
        onClose={() => setPickerOpen(false)}
      />
      <ConflictsSheet {...offline.conflictsSheet} />
      <ScanResultModal
        result={result}
        isUndoing={isUndoing}
        onClose={closeResult}
        onContinue={() => leaveResult('continue')}
        onScanNext={() => leaveResult('scan-next')}
        explainNoCamera={result !== null && explainsMissingCamera(result.result === 'success' ? 'continue' : 'scan-next', mode, cameraGranted)}
        onUndo={() => void onUndo()}
      />
    </div>
  );
}
