import { useTranslation } from 'react-i18next';
import { ScannerIcon } from './ScannerIcon';

/**
 * Stands in for the offline status bar in a window whose storage is gone when it closes:
 * offline mode is not offered there, since downloaded tickets and queued check-ins would
 * vanish with the window. The connection is still shown, scans go to the service.
 */
export function StorageWarning({ isOnline }: { isOnline: boolean }) {
  const { t } = useTranslation();
  return (
    <div role="status" aria-live="polite" data-testid="storage-warning" className="flex items-start gap-3 rounded-2xl border border-amber-400/40 bg-amber-400/10 px-4 py-3 text-white">
      <ScannerIcon name="alert-triangle" size={22} className="mt-0.5 shrink-0 text-amber-400" />
      <div className="min-w-0 flex-1">
        <div className="flex items-center justify-between gap-2">
          <span className="text-sm font-semibold">{t('scanner.storage.notPersistentTitle')}</span>
          <span className="flex shrink-0 items-center gap-1 text-xs text-neutral-300">
            <span aria-hidden="true" className={`h-2 w-2 rounded-full ${isOnline ? 'bg-green-500' : 'bg-amber-400'}`} />
            {isOnline ? t('scanner.offline.online') : t('scanner.offline.offline')}
          </span>
        </div>
        <p className="mt-0.5 text-xs text-neutral-300">{t('scanner.storage.notPersistentBody')}</p>
      </div>
    </div>
  );
}
