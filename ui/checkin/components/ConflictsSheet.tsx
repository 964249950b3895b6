import { useId } from 'react';
import { useTranslation } from 'react-i18next';
import { ModalShell, Spinner } from '../../core/components';
import { formatShortDateTime } from '../../core/format';
import type { ConflictRecord } from '../offlineStore.types';
import { historyLabelKey } from '../screens/scannerRules';

export interface ConflictsSheetProps {
  open: boolean;
  conflicts: readonly ConflictRecord[];
  isClearing: boolean;
  onClose: () => void;
  onClear: () => void;
}

/**
 * Scans this device admitted that the service had decided otherwise: what the door staff
 * need to find the guest and settle it (code, buyer, both times).
 */
export function ConflictsSheet(props: ConflictsSheetProps) {
  if (!props.open) return null;
  return <Sheet {...props} />;
}

function Sheet({ conflicts, isClearing, onClose, onClear }: ConflictsSheetProps) {
  const { t } = useTranslation();
  const titleId = useId();
  const serviceSaid = (code: string) => {
    const key = historyLabelKey(code);
    return key ? t(key) : code;
  };

  return (
    <ModalShell onClose={onClose} labelledBy={titleId} className="flex max-w-[640px] flex-col pb-4" panelAttributes={{ 'data-testid': 'conflicts-sheet' }}>
      <div className="flex items-start gap-3 px-5 pb-2 pt-4">
        <div className="min-w-0 flex-1">
          <h2 id={titleId} className="text-lg font-semibold text-ink">
            {t('scanner.conflicts.title')}
          </h2>
          <p className="mt-1 text-sm text-ink-secondary">{t('scanner.conflicts.description')}</p>
        </div>
        <button
          type="button"
          onClick={onClose}
          className="shrink-0 rounded px-1 text-sm font-medium text-primary focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary"
        >
          {t('common.close')}
        </button>
      </div>
      <ul className="overflow-y-auto px-5" style={{ maxHeight: 440 }}>
        {conflicts.map((c) => (
          <li key={c.client_nonce} data-testid="conflict-row" className="border-b border-dashed border-line py-3 last:border-b-0">
            <div className="flex items-baseline justify-between gap-3">
              <span className="truncate font-mono text-sm font-semibold text-ink">{c.ticket_code}</span>
              <span className="shrink-0 text-xs font-medium text-amber-700">{serviceSaid(c.service_result)}</span>
            </div>
            <div className="text-sm text-ink">{c.buyer_name?.trim() || '—'}</div>
            <dl className="mt-1 grid grid-cols-[auto,1fr] gap-x-3 text-xs text-ink-secondary">
              <dt>{t('scanner.conflicts.scannedHere')}</dt>
              <dd>{formatShortDateTime(c.scanned_at)}</dd>
              <dt>{t('scanner.conflicts.serviceCheckedIn')}</dt>
              <dd>{c.service_checked_in_at ? formatShortDateTime(c.service_checked_in_at) : '—'}</dd>
            </dl>
          </li>
        ))}
      </ul>
      <div className="px-5 pt-3">
        <button
          type="button"
          onClick={onClear}
          disabled={isClearing}
          className="flex h-11 w-full items-center justify-center rounded-xl bg-surface-secondary text-sm font-semibold text-ink disabled:opacity-60"
        >
          {isClearing ? <Spinner size={16} label={t('scanner.conflicts.clear')} /> : t('scanner.conflicts.clear')}
        </button>
      </div>
    </ModalShell>
  );
}
