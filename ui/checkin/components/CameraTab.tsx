import { useEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useResponsiveLayout } from '../../core/layout';
import { checkCameraPermission, openCamera, releaseCamera, startQrReader } from '../screens/qrReader';
import { viewfinderEdge } from '../screens/scannerRules';
import { useScannerScreenStore } from '../screens/scannerScreenStore';
import { Spinner } from '../../core/components';
import { ScannerIcon } from './ScannerIcon';
import './scanner.css';

export interface CameraTabProps {
  /** The screen is the one in front; otherwise the camera is let go. */
  active: boolean;
  /** A result is shown or an online scan runs: nothing is read meanwhile. */
  paused: boolean;
  isScanning: boolean;
  onReading: (text: string) => void;
}

/** The camera view with its QR reader, or the card that asks for the camera. */
export function CameraTab({ active, paused, isScanning, onReading }: CameraTabProps) {
  const { t } = useTranslation();
  const granted = useScannerScreenStore((s) => s.cameraGranted);
  const setGranted = useScannerScreenStore((s) => s.setCameraGranted);
  const [checking, setChecking] = useState(granted !== true);

  const check = useRef(async () => {
    setChecking(true);
    const ok = await checkCameraPermission();
    setGranted(ok);
    setChecking(false);
  });

  useEffect(() => {
    // Once granted, coming back to the screen goes straight to the camera.
    if (useScannerScreenStore.getState().cameraGranted !== true) void check.current();
  }, []);

  if (checking) {
    return (
      <div data-testid="camera-checking" className="flex aspect-square w-full max-w-[420px] items-center justify-center self-center rounded-3xl bg-white/[0.04]">
        <Spinner tone="light" size={32} label={t('common.loading')} />
      </div>
    );
  }

  if (!granted) {
    return (
      <div className="flex flex-col items-center gap-3 rounded-3xl bg-white/[0.07] px-6 py-10 text-center">
        <span className="flex h-14 w-14 items-center justify-center rounded-2xl bg-white/10 text-white">
          <ScannerIcon name="camera" size={28} />
        </span>
        <h2 className="text-lg font-semibold text-white">{t('scanner.permissionPromptTitle')}</h2>
        <p className="max-w-[320px] text-sm text-neutral-400">{t('scanner.permissionPromptDescription')}</p>
        <button
          type="button"
          onClick={() => void check.current()}
          className="mt-2 h-12 w-full max-w-[320px] rounded-2xl bg-primary text-base font-semibold text-white hover:opacity-90 focus-visible:outline focus-visible:outline-2 focus-visible:outline-offset-2 focus-visible:outline-white/70"
        >
          {t('scanner.permissionContinue')}
        </button>
      </div>
    );
  }

  return <Viewfinder active={active} paused={paused} isScanning={isScanning} onReading={onReading} onCameraLost={() => setGranted(false)} />;
}

function Viewfinder({ active, paused, isScanning, onReading, onCameraLost }: CameraTabProps & { onCameraLost: () => void }) {
  const { t } = useTranslation();
  const { width, height } = useResponsiveLayout();
  const edge = viewfinderEdge(width, height);
  const video = useRef<HTMLVideoElement>(null);
  const latest = useRef({ onReading, onCameraLost });
  useEffect(() => {
    latest.current = { onReading, onCameraLost };
  });
  const reading = active && !paused;

  useEffect(() => {
    if (!reading) return undefined;
    const element = video.current;
    let stopped = false;
    let stream: MediaStream | null = null;
    let stopReader: (() => void) | null = null;
    void openCamera().then((opened) => {
      if (stopped) return releaseCamera(opened);
      if (!opened || !element) {
        releaseCamera(opened);
        if (!opened) latest.current.onCameraLost();
        return;
      }
      stream = opened;
      element.srcObject = opened;
      void element.play().catch(() => {
        // Autoplay of a muted inline video is allowed; a refusal only delays the first frame.
      });
      stopReader = startQrReader(element, (text) => latest.current.onReading(text), () => {});
    });
    return () => {
      stopped = true;
      stopReader?.();
      releaseCamera(stream);
      if (element) element.srcObject = null;
    };
  }, [reading]);

  const frame = edge - 24;
  const corner = 'absolute h-8 w-8 border-green-400';
  return (
    <div className="flex flex-col items-center gap-3">
      <div
        data-testid="viewfinder"
        className="relative overflow-hidden rounded-3xl bg-black"
        style={{ width: edge, height: edge }}
      >
        {active && (
          <video ref={video} data-testid="camera-video" className="h-full w-full object-cover" autoPlay muted playsInline />
        )}
        <div className="pointer-events-none absolute" style={{ width: frame, height: frame, left: 12, top: 12 }}>
          <span className={`${corner} left-0 top-0 rounded-tl-2xl border-l-4 border-t-4`} />
          <span className={`${corner} right-0 top-0 rounded-tr-2xl border-r-4 border-t-4`} />
          <span className={`${corner} bottom-0 left-0 rounded-bl-2xl border-b-4 border-l-4`} />
          <span className={`${corner} bottom-0 right-0 rounded-br-2xl border-b-4 border-r-4`} />
          <span
            data-testid="scan-line"
            data-paused={!reading}
            className={`absolute left-3 right-3 h-0.5 bg-green-400 shadow-[0_0_8px_rgba(74,222,128,0.8)] ${reading ? 'zentia-scan-line' : 'zentia-scan-line-paused'}`}
          />
        </div>
      </div>
      <p className="whitespace-pre-line text-center text-sm text-neutral-300">{t('scanner.hint')}</p>
      {isScanning && (
        <p role="status" className="flex items-center gap-2 text-sm text-neutral-300">
          <Spinner tone="light" size={16} />
          {t('scanner.manual.scanning')}
        </p>
      )}
    </div>
  );
}
