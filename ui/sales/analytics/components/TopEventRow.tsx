import { useTranslation } from 'react-i18next';
import { formatMoney, formatNumber, type Currency } from '../../../core/format';
import type { PopularEvent } from '../analytics.records';

export type TopRowNote = { kind: 'fill'; pct: number } | { kind: 'views'; count: number } | { kind: 'new' } | null;

/** The one note under an event's revenue: its fill, else its viewers, else "new" when nothing sold. */
export function topRowNote(event: Pick<PopularEvent, 'tickets_sold' | 'pct_of_capacity' | 'uniq_viewers'>): TopRowNote {
  if (event.tickets_sold > 0 && typeof event.pct_of_capacity === 'number') return { kind: 'fill', pct: Math.round(event.pct_of_capacity) };
  if (event.uniq_viewers > 0) return { kind: 'views', count: event.uniq_viewers };
  if (event.tickets_sold === 0) return { kind: 'new' };
  return null;
}

export function TopEventRow({ event, currency, onPress }: { event: PopularEvent; currency: Currency; onPress: (uuid: string) => void }) {
  const { t } = useTranslation();
  const note = topRowNote(event);
  return (
    <button
      type="button"
      onClick={() => onPress(event.event_uuid)}
      data-testid="top-event-row"
      className="flex w-full items-center justify-between gap-3 rounded-2xl border border-line bg-surface p-3 text-left hover:bg-surface-secondary focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary"
    >
      <span className="min-w-0">
        <span className="block truncate text-sm font-semibold text-ink">{event.name?.trim() || t('analytics.topRow.unnamed')}</span>
        <span className="block text-xs text-ink-secondary">
          {t('analytics.topRow.ticketsCount', { count: event.tickets_sold, formatted: formatNumber(event.tickets_sold) })}
        </span>
      </span>
      <span className="flex shrink-0 flex-col items-end">
        <span className="text-sm font-semibold text-ink">{formatMoney(event.revenue, currency, { compact: true })}</span>
        {note?.kind === 'fill' && <span className="text-xs text-ink-secondary">{t('analytics.topRow.fillPct', { pct: note.pct })}</span>}
        {note?.kind === 'views' && (
          <span className="text-xs text-ink-secondary">
            {t('analytics.topRow.viewsCount', { count: note.count, formatted: formatNumber(note.count) })}
          </span>
        )}
        {note?.kind === 'new' && <span className="text-xs font-semibold text-[#0F6E56]">{t('analytics.topRow.newBadge')}</span>}
      </span>
    </button>
  );
}
