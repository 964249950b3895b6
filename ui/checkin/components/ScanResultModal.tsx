import { useId, useRef, type KeyboardEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { ModalShell } from '../../core/components';
import type { ScanResult } from '../checkin.records';
import { clockTime, detailRows, presentResult, type ResultTone } from '../screens/scannerRules';
import { ScannerIcon } from './ScannerIcon';

export interface ScanResultModalProps {
  result: ScanResult | null;
  isUndoing: boolean;
  /** The background or Escape: closes and keeps the mode. */
  onClose: () => void;
  /** "Continue" (a success): closes and keeps the mode, unless that is a camera that cannot read. */
  onContinue: () => void;
  /** "Scan next" (every other result): closes and goes back to the camera, or to manual entry without one. */
  onScanNext: () => void;
  /** No usable camera: the note that the next code is typed by hand. */
  explainNoCamera?: boolean;
  onUndo: () => void;
}

const TONE: Record<ResultTone, { circle: string; icon: string }> = {
  success: { circle: 'bg-green-100', icon: 'text-green-600' },
  warning: { circle: 'bg-amber-100', icon: 'text-amber-600' },
  error: { circle: 'bg-red-100', icon: 'text-red-600' },
};

/** The outcome of one scan, over the whole screen until it is closed. */
export function ScanResultModal(props: ScanResultModalProps) {
  if (!props.result) return null;
  return <Sheet {...props} result={props.result} />;
}

function Sheet({ result, isUndoing, onClose, onContinue, onScanNext, onUndo, explainNoCamera = false }: ScanResultModalProps & { result: ScanResult }) {
  const { t } = useTranslation();
  const titleId = useId();
  const primary = useRef<HTMLButtonElement>(null);
  const view = presentResult(result);
  const isSuccess = result.result === 'success';
  const checkin = result.data?.checkin ?? null;
  const time = clockTime(checkin?.checked_in_at);
  const subtitle = t(view.subtitleKey, { time, name: result.data?.event?.name ?? '' });
  const rows = detailRows(result);
  const close = isSuccess ? onContinue : onScanNext;

  // Enter or Space anywhere in the sheet closes it; on a focused button they press that button.
  const onKeyDown = (event: KeyboardEvent<HTMLElement>) => {
    if ((event.key === 'Enter' || event.key === ' ') && !(event.target instanceof HTMLButtonElement)) {
      event.preventDefault();
      close();
    }
  };

  return (
    <ModalShell
      onClose={onClose}
      labelledBy={titleId}
      initialFocus={primary}
      onKeyDown={onKeyDown}
      panelAttributes={{ 'data-result': result.result }}
      className="flex max-h-[92vh] max-w-[640px] flex-col items-stretch overflow-y-auto px-6 pb-6 pt-7"
    >
      <div className="flex flex-col items-center text-center">
        <span className={`flex h-20 w-20 items-center justify-center rounded-full ${TONE[view.tone].circle}`}>
          <ScannerIcon name={view.icon} size={40} strokeWidth={2.5} className={TONE[view.tone].icon} />
        </span>
        <h2 id={titleId} className="mt-4 text-2xl font-bold text-ink">
          {t(view.titleKey)}
        </h2>
        <p className="mt-1 text-base text-ink-secondary">{subtitle}</p>
        {view.showNote && <p className="mt-2 text-sm font-medium text-danger">{t('scanner.result.checkOriginal')}</p>}
      </div>
      {rows.length > 0 && (
        <dl className="mt-5 rounded-2xl bg-surface-secondary px-4">
          {rows.map((row, index) => (
            <div key={row.labelKey + index} className={`flex items-baseline justify-between gap-4 py-3 ${index > 0 ? 'border-t border-dashed border-line' : ''}`}>
              <dt className="shrink-0 text-sm text-ink-secondary">{t(row.labelKey)}</dt>
              <dd className="min-w-0 break-words text-right text-sm font-semibold text-ink">{row.value}</dd>
            </div>
          ))}
        </dl>
      )}
      {explainNoCamera && (
        <p data-testid="no-camera-note" className="mt-4 flex items-start gap-2 rounded-xl bg-surface-secondary px-3 py-2 text-sm text-ink-secondary">
          <ScannerIcon name="camera" size={16} className="mt-0.5 shrink-0" />
          {t('scanner.result.noCameraNote')}
        </p>
      )}
      <div className="mt-6 flex flex-col gap-2">
        {isSuccess && checkin && (
          <button
            type="button"
            onClick={onUndo}
            disabled={isUndoing}
            className="h-11 rounded-xl text-base font-semibold text-danger enabled:hover:bg-danger-tint disabled:opacity-60 focus-visible:outline focus-visible:outline-2 focus-visible:outline-danger"
          >
            {t(isUndoing ? 'scanner.result.reverting' : 'scanner.result.revert')}
          </button>
        )}
        <button
          ref={primary}
          type="button"
          onClick={close}
          className={`h-14 rounded-2xl text-base font-semibold text-white hover:opacity-90 focus-visible:outline focus-visible:outline-2 focus-visible:outline-offset-2 focus-visible:outline-primary ${
            isSuccess ? 'bg-primary' : 'bg-black'
          }`}
        >
          {t(isSuccess ? 'scanner.result.continue' : 'scanner.result.scanNext')}
        </button>
      </div>
    </ModalShell>
  );
}
