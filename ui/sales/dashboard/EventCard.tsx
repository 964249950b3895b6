import { useTranslation } from 'react-i18next';
import { StatusBadge } from '../../core/components';
import { formatEventDate } from '../../core/format';
import { PAINT_MARKS } from '../../core/paintMarks';
import type { EventSummary } from './dashboardEvents.api';
import { eventBadge, eventColors, eventLetter } from './dashboardRules';

/** An upcoming event on the home screen: its letter, date, sales or venue, and status. */
export function EventCard({ event, onPress, first = false }: { event: EventSummary; onPress: (uuid: string) => void; first?: boolean }) {
  const { t } = useTranslation();
  const colors = eventColors(event.name);
  const total = event.stats?.tickets_total;
  const figure =
    typeof total === 'number' && total > 0 ? `${event.stats?.tickets_sold ?? 0} / ${total}` : (event.place?.name ?? event.venue?.name ?? '').trim();
  const subline = [formatEventDate(event.start_date), figure].filter((p) => p !== '').join(' · ');
  const badge = eventBadge(event);
  return (
    <button
      type="button"
      onClick={() => onPress(event.uuid)}
      data-testid="dashboard-event"
      className="flex w-full items-center gap-3 rounded-2xl border border-line bg-surface p-3 text-left hover:bg-surface-secondary focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary"
    >
      <span
        aria-hidden="true"
        className="flex h-11 w-11 shrink-0 items-center justify-center rounded-xl text-lg font-bold"
        style={{ backgroundColor: colors.background, color: colors.text }}
      >
        {eventLetter(event.name)}
      </span>
      <span className="min-w-0 flex-1">
        <span className="block truncate text-sm font-semibold text-ink" elementtiming={first ? PAINT_MARKS.homeEvent : undefined}>
          {event.name}
        </span>
        {subline !== '' && <span className="block truncate text-xs text-ink-secondary">{subline}</span>}
      </span>
      <StatusBadge tone={badge.tone} label={t(`eventStatus.${badge.status}`)} />
    </button>
  );
}
