import { formatDistance } from 'date-fns';
import { enUS, ru } from 'date-fns/locale';
import { useTranslation } from 'react-i18next';
import { Spinner } from '../../core/components';

export interface OfflineStatusBarProps {
  hasManifest: boolean;
  syncedAt: string | null;
  ticketCount: number;
  pendingCount: number;
  isOnline: boolean;
  isDownloading: boolean;
  isSyncing: boolean;
  onSync: () => void;
  onDownload: () => void;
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

  let hint: string;
  if (!hasManifest) hint = t('scanner.offline.notReadyHint');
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
