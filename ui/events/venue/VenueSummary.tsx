import { useTranslation } from 'react-i18next';
import { EventIcon } from '../components/EventIcon';
import type { EventVenue } from '../events.records';

/** The saved venue on the event detail: name, address and the meeting-point note, when there is one. */
export function VenueSummary({ venue }: { venue: EventVenue | null | undefined }) {
  const { t } = useTranslation();
  const name = venue?.name?.trim() ?? '';
  const address = venue?.formatted_address?.trim() || venue?.address_line?.trim() || '';
  const note = venue?.meeting_point_note?.trim() ?? '';
  if (!name && !address) return null;
  return (
    <section aria-label={t('venue.summary.title')}>
      <h2 className="mb-2 text-sm font-semibold uppercase tracking-wide text-ink-secondary">{t('venue.summary.title')}</h2>
      <div className="flex items-start gap-3 rounded-2xl bg-surface-secondary px-4 py-3">
        <EventIcon name="map-pin" size={18} className="mt-0.5 shrink-0 text-ink-secondary" />
        <div className="flex min-w-0 flex-col gap-0.5 text-sm">
          {name && <span className="font-medium text-ink">{name}</span>}
          {address && address !== name && <span className="text-ink-secondary">{address}</span>}
          {note && <span className="text-ink-secondary">{t('venue.summary.meetingPoint', { note })}</span>}
        </div>
      </div>
    </section>
  );
}
