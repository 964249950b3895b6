import { formatDistance } from 'date-fns';
import { enUS, ru } from 'date-fns/locale';
import { useTranslation } from 'react-i18next';
import { Spinner } from '../../core/components';
import type { DownloadProgress } from '../manifestDownload';

export interface OfflineStatusBarProps {
  hasManifest: boolean;
  /** An update removed the manifest this device kept readable: it has to be downloaded again. */
  manifestRemoved?: boolean;
  syncedAt: string | null;
  ticketCount: number;
  pendingCount: number;
  isOnline: boolean;
  isDownloading: boolean;
  isSyncing: boolean;
  /** Where a running download stands; null when none runs or nothing was heard yet. */
  downloadProgress?: DownloadProgress | null;
  /** Conflicts of earlier uploads still kept for the staff to look at. */
  conflictCount?: number;
  onSync: () => void;
  onDownload: () => void;
  onShowConflicts?: () => void;
}

/** The hint and bar of a running download: a percentage where the size is known, else the bytes so far. */
export function progressText(progress: DownloadProgress): { key: string; values: Record<string, string | number>; fraction: number | null } {
  if (progress.phase === 'storing') {
    const fraction = progress.total > 0 ? progress.stored / progress.total : 1;
    return { key: 'scanner.offline.storing', values: { percent: Math.floor(fraction * 100) }, fraction };
  }
  // A compressed answer's size counts its compressed bytes; the bytes read may pass it.
  if (progress.total && progress.loaded <= progress.total) {
    const fraction = progress.loaded / progress.total;
    return { key: 'scanner.offline.downloadingPercent', values: { percent: Math.floor(fraction * 100) }, fraction };
  }
  return { key: 'scanner.offline.downloadingSize', values: { size: (progress.loaded / 1_048_576).toFixed(1) }, fraction: null };
}

/** "Updated 5 minutes ago": in Russian for a Russian UI, else in English. */
export function updatedAgo(syncedAt: string, language: string, now: Date = new Date()): string {
  const date = new Date(syncedAt);
  if (Number.isNaN(date.getTime())) return '';
  return formatDistance(date, now, { addSuffix: true, locale: language.toLowerCase().startsWith('ru') ? ru : enUS });
}

function WifiOffIcon() {
  return (
    <>
      <line x1="1" y1="1" x2="23" y2="23" />
      <path d="M16.72 11.06A10.94 10.94 0 0 1 19 12.55" />
      <path d="M5 12.55a10.94 10.94 0 0 1 5.17-2.39" />
      <path d="M10.71 5.05A16 16 0 0 1 22.58 9" />
      <path d="M1.42 9a15.91 15.91 0 0 1 4.7-2.88" />
      <path d="M8.53 16.11a6 6 0 0 1 6.95 0" />
      <line x1="12" y1="20" x2="12.01" y2="20" />
    </>
  );
}

function DownloadCloudIcon() {
  return (
    <>
      <polyline points="8 17 12 21 16 17" />
      <line x1="12" y1="12" x2="12" y2="21" />
      <path d="M20.88 18.09A5 5 0 0 0 18 9h-1.26A8 8 0 1 0 3 16.29" />
    </>
  );
}

/** The scanner's offline row: what is stored, what waits for upload, and the one action that fits. */
export function OfflineStatusBar(props: OfflineStatusBarProps) {
  const { t, i18n } = useTranslation();
  const { hasManifest, syncedAt, ticketCount, pendingCount, isOnline, isDownloading, isSyncing } = props;
  const hasPending = pendingCount > 0;
  const busy = isDownloading || isSyncing;
  const disabled = busy || (!isOnline && !hasPending);

  const title = !hasManifest
    ? t('scanner.offline.notReadyTitle')
    : hasPending
      ? t('scanner.offline.pendingTitle', { count: pendingCount })
      : t('scanner.offline.readyTitle', { count: ticketCount });

  const progress = isDownloading && props.downloadProgress ? progressText(props.downloadProgress) : null;
  let hint: string;
  if (progress) hint = t(progress.key, progress.values);
  else if (!hasManifest) hint = t(props.manifestRemoved ? 'scanner.offline.removedHint' : 'scanner.offline.notReadyHint');
  else if (hasPending) hint = t(isOnline ? 'scanner.offline.pendingHintOnline' : 'scanner.offline.pendingHintOffline');
  else if (syncedAt) hint = t('scanner.offline.syncedAt', { time: updatedAgo(syncedAt, i18n.language || 'en') });
  else hint = t('scanner.offline.readyHint');

  const label = hasPending
    ? t('scanner.offline.actionSync')
    : hasManifest
      ? t('scanner.offline.actionRefresh')
      : t('scanner.offline.actionDownload');

  return (
    <div
      role="status"
      aria-live="polite"
      data-testid="offline-status-bar"
      className="flex items-center gap-3 rounded-2xl bg-white/5 px-4 py-3 text-white"
    >
      <svg
        width={22}
        height={22}
        viewBox="0 0 24 24"
        fill="none"
        stroke="currentColor"
        strokeWidth={2}
        strokeLinecap="round"
        strokeLinejoin="round"
        aria-hidden="true"
        data-icon={hasManifest ? 'wifi-off' : 'download-cloud'}
        className={hasManifest ? 'shrink-0 text-neutral-400' : 'shrink-0 text-amber-400'}
      >
        {hasManifest ? <WifiOffIcon /> : <DownloadCloudIcon />}
      </svg>
      <div className="min-w-0 flex-1">
        <div className="flex items-center gap-2">
          <span className="truncate text-sm font-semibold">{title}</span>
          <span className="flex shrink-0 items-center gap-1 text-xs text-neutral-300">
            <span aria-hidden="true" className={`h-2 w-2 rounded-full ${isOnline ? 'bg-green-500' : 'bg-amber-400'}`} />
            {isOnline ? t('scanner.offline.online') : t('scanner.offline.offline')}
          </span>
        </div>
        <p className="truncate text-xs text-neutral-400">{hint}</p>
        {progress && (
          <div
            role="progressbar"
            aria-label={hint}
            aria-valuemin={0}
            aria-valuemax={100}
            aria-valuenow={progress.fraction === null ? undefined : Math.floor(progress.fraction * 100)}
            className="mt-1 h-1 overflow-hidden rounded-full bg-white/10"
          >
            <div
              className={`h-full rounded-full bg-primary ${progress.fraction === null ? 'w-1/3 animate-pulse' : ''}`}
              style={progress.fraction === null ? undefined : { width: `${Math.max(2, progress.fraction * 100)}%` }}
            />
          </div>
        )}
        {(props.conflictCount ?? 0) > 0 && props.onShowConflicts && (
          <button type="button" onClick={props.onShowConflicts} className="mt-1 text-xs font-semibold text-amber-300 underline-offset-2 hover:underline">
            {t('scanner.offline.showConflicts')}
          </button>
        )}
      </div>
      <button
        type="button"
        onClick={hasPending ? props.onSync : props.onDownload}
        disabled={disabled}
        aria-busy={busy}
        className={`flex h-9 min-w-[88px] shrink-0 items-center justify-center rounded-xl px-3 text-sm font-semibold transition-opacity disabled:opacity-60 ${
          hasPending && !disabled ? 'bg-primary text-white' : 'bg-white/10 text-white'
        }`}
      >
        {busy ? (
          <Spinner tone="light" size={16} label={label} />
        ) : (
          label
        )}
      </button>
    </div>
  );
}
