import '../../core/components/components.css';
import { useTranslation } from 'react-i18next';
import { useScanHistory } from '../checkin.queries';
import type { ScanHistoryItem } from '../checkin.records';
import { clockTime, historyLabelKey, historyTone, type HistoryTone } from '../screens/scannerRules';
import { Spinner } from '../../core/components';
import { ScannerIcon, type ScannerIconName } from './ScannerIcon';

const ROW_ICON: Record<HistoryTone, { icon: ScannerIconName; className: string }> = {
  success: { icon: 'check', className: 'bg-green-500/20 text-green-400' },
  neutral: { icon: 'rotate-ccw', className: 'bg-white/10 text-neutral-300' },
  warning: { icon: 'alert-triangle', className: 'bg-amber-500/20 text-amber-400' },
  error: { icon: 'x', className: 'bg-red-500/20 text-red-400' },
};

/** The recent scans of the effective event (or of all events), as the service orders them. */
export function ScanHistoryList({ eventUuid }: { eventUuid: string | null }) {
  const { t } = useTranslation();
  const history = useScanHistory(eventUuid);
  const items = history.data ?? [];
  const refreshing = history.isFetching && !history.isPending;

  let body;
  if (history.isPending) {
    body = (
      <ul aria-busy="true" aria-label={t('common.loading')} className="flex flex-col gap-2">
        {[0, 1, 2, 3, 4].map((i) => (
          <li key={i} data-testid="history-placeholder" className="zentia-skeleton flex items-center gap-3 rounded-2xl bg-white/[0.05] p-3">
            <span className="h-10 w-10 rounded-full bg-white/10" />
            <span className="flex flex-1 flex-col gap-2">
              <span className="h-3 w-1/2 rounded bg-white/10" />
              <span className="h-3 w-1/3 rounded bg-white/10" />
            </span>
          </li>
        ))}
      </ul>
    );
  } else if (items.length === 0) {
    body = (
      <div className="flex flex-col items-center gap-1.5 rounded-2xl border border-dashed border-white/15 px-6 py-10 text-center">
        <ScannerIcon name="clock" size={24} className="mb-1 text-neutral-400" />
        <p className="text-sm font-semibold text-white">{t('scanner.history.emptyTitle')}</p>
        <p className="text-sm text-neutral-400">{t('scanner.history.emptyDescription')}</p>
      </div>
    );
  } else {
    body = (
      <ul className="flex flex-col gap-2">
        {items.map((item) => (
          <HistoryRow key={item.id} item={item} />
        ))}
      </ul>
    );
  }

  return (
    <section className="flex flex-col gap-3">
      <div className="flex items-center justify-between">
        <h2 className="text-base font-semibold text-white">{t('scanner.history.title')}</h2>
        <button
          type="button"
          onClick={() => void history.refetch()}
          disabled={refreshing}
          aria-label={t('scanner.history.refresh')}
          className="flex h-9 w-9 items-center justify-center rounded-xl text-neutral-300 enabled:hover:bg-white/10 enabled:hover:text-white focus-visible:outline focus-visible:outline-2 focus-visible:outline-white/70"
        >
          {refreshing ? <Spinner tone="light" size={16} /> : <ScannerIcon name="refresh-cw" size={18} />}
        </button>
      </div>
      {body}
    </section>
  );
}

function HistoryRow({ item }: { item: ScanHistoryItem }) {
  const { t } = useTranslation();
  const tone = historyTone(item.result);
  const look = ROW_ICON[tone];
  const labelKey = historyLabelKey(item.result);
  const meta = [clockTime(item.scanned_at), labelKey ? t(labelKey) : '', item.event?.name ?? ''].filter((part) => part.trim() !== '').join(' · ');
  const number = item.order_number;
  return (
    <li data-testid="history-row" data-result={item.result} className="flex items-center gap-3 rounded-2xl bg-white/[0.07] p-3">
      <span data-tone={tone} className={`flex h-10 w-10 shrink-0 items-center justify-center rounded-full ${look.className}`}>
        <ScannerIcon name={look.icon} size={18} strokeWidth={2.5} />
      </span>
      <span className="min-w-0 flex-1">
        <span className="block truncate text-sm font-semibold text-white">{item.buyer_name?.trim() || item.code || ''}</span>
        <span className="block truncate text-xs text-neutral-400">{meta}</span>
      </span>
      {number !== null && number !== undefined && String(number) !== '' && (
        <span className="shrink-0 text-sm font-medium tabular-nums text-neutral-300">#{number}</span>
      )}
    </li>
  );
}
