import { useTranslation } from 'react-i18next';

export interface UploadProgressProps {
  /** What is being sent, e.g. the file's name. */
  label: string;
  progress: number;
  onCancel: () => void;
}

/** A running upload: its name, a bar with the share sent, and a button that stops it. */
export function UploadProgress({ label, progress, onCancel }: UploadProgressProps) {
  const { t } = useTranslation();
  const percent = Math.round(progress * 100);
  return (
    <div className="flex items-center gap-3 rounded-2xl bg-surface-secondary px-4 py-3" data-testid="upload-progress">
      <div className="min-w-0 flex-1">
        <div className="mb-1.5 flex items-center justify-between gap-2 text-sm">
          <span className="truncate text-ink">{label}</span>
          <span className="shrink-0 tabular-nums text-ink-secondary">{`${percent} %`}</span>
        </div>
        <div
          role="progressbar"
          aria-label={label}
          aria-valuemin={0}
          aria-valuemax={100}
          aria-valuenow={percent}
          className="h-1.5 w-full overflow-hidden rounded-full bg-line"
        >
          <div className="h-full rounded-full bg-primary transition-[width]" style={{ width: `${percent}%` }} />
        </div>
      </div>
      <button
        type="button"
        onClick={onCancel}
        className="shrink-0 rounded-lg px-3 py-1.5 text-sm font-semibold text-danger hover:bg-surface focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary"
      >
        {t('common.cancel')}
      </button>
    </div>
  );
}
