import { useId, useRef } from 'react';
import { useTranslation } from 'react-i18next';
import { ModalShell } from '../../components/ModalShell';
import { Spinner } from '../../components/Spinner';
import { progressPercent, type DownloadProgress } from './progress';
import './update.css';

export type UpdatePhase = 'idle' | 'available' | 'downloading' | 'error';

export interface DesktopUpdateDialogProps {
  version: string;
  notes: string | null;
  phase: Exclude<UpdatePhase, 'idle'>;
  progress: DownloadProgress;
  onInstall: () => void;
  onLater: () => void;
}

/** The offer of a newer version: its notes, then the download's progress or its failure. */
export function DesktopUpdateDialog({ version, notes, phase, progress, onInstall, onLater }: DesktopUpdateDialogProps) {
  const { t } = useTranslation();
  const titleId = useId();
  const bodyId = useId();
  const installButton = useRef<HTMLButtonElement>(null);
  const downloading = phase === 'downloading';
  const percent = progressPercent(progress);

  return (
    <ModalShell
      // Once the download runs, the app is about to restart: nothing closes the dialog then.
      onClose={downloading ? () => undefined : onLater}
      placement="center"
      labelledBy={titleId}
      describedBy={bodyId}
      initialFocus={installButton}
      className="zentia-update-fade max-w-[448px] p-6"
      panelAttributes={{ 'data-testid': 'desktop-update-dialog' }}
    >
      <h2 id={titleId} className="text-lg font-semibold text-ink">
        {t('desktopUpdate.title', { version })}
      </h2>
      <p id={bodyId} className="mt-2 line-clamp-6 whitespace-pre-line text-sm text-ink-secondary">
        {notes || t('desktopUpdate.subtitle')}
      </p>
      {downloading && (
        <div className="mt-4" aria-live="polite">
          <p className="text-sm text-ink">
            {percent === null ? t('desktopUpdate.downloading') : t('desktopUpdate.downloadingPercent', { percent })}
          </p>
          <div
            role="progressbar"
            aria-label={t('desktopUpdate.downloading')}
            aria-valuemin={0}
            aria-valuemax={100}
            aria-valuenow={percent ?? undefined}
            className="mt-2 h-1.5 w-full overflow-hidden rounded-full bg-surface-secondary"
          >
            {percent !== null && <div style={{ width: `${percent}%` }} className="h-full bg-primary" />}
          </div>
        </div>
      )}
      {phase === 'error' && (
        <p role="alert" className="mt-4 text-sm text-danger">
          {t('desktopUpdate.error')}
        </p>
      )}
      <div className="mt-6 flex flex-wrap justify-end gap-2">
        {!downloading && (
          <button
            type="button"
            onClick={onLater}
            className="h-11 rounded-xl bg-surface-secondary px-5 text-sm font-semibold text-ink focus-visible:outline focus-visible:outline-2 focus-visible:outline-offset-2 focus-visible:outline-primary"
          >
            {t('desktopUpdate.later')}
          </button>
        )}
        <button
          ref={installButton}
          type="button"
          disabled={downloading}
          aria-busy={downloading || undefined}
          onClick={onInstall}
          className="relative h-11 rounded-xl bg-primary px-5 text-sm font-semibold text-white disabled:opacity-60 focus-visible:outline focus-visible:outline-2 focus-visible:outline-offset-2 focus-visible:outline-primary"
        >
          <span className={downloading ? 'invisible' : undefined}>
            {phase === 'error' ? t('desktopUpdate.retry') : t('desktopUpdate.installNow')}
          </span>
          {downloading && (
            <span className="absolute inset-0 flex items-center justify-center">
              <Spinner tone="light" />
            </span>
          )}
        </button>
      </div>
    </ModalShell>
  );
}
