import { useTranslation } from 'react-i18next';
import { formatEventDate } from '../../core/format';
import { avatarColors, eventInitial } from '../avatarColors';
import type { Event } from '../events.records';
import { LIST_STATUS_LABEL_KEYS, listStatus } from '../eventStatus';
import { StatusBadge, TONE_COLORS } from '../../core/components';

export interface EventListRowProps {
  event: Event;
  onPress: (event: Event) => void;
  isArchived: boolean;
  selected: boolean;
}

export function EventListRow({ event, onPress, isArchived, selected }: EventListRowProps) {
  const { t } = useTranslation();
  const colors = avatarColors(event.name);
  const subline = [formatEventDate(event.start_date), event.place?.name?.trim() ?? ''].filter((part) => part !== '').join(' · ');
  const status = listStatus(event, isArchived);
  const percent = status.kind === 'percent' ? Math.round(status.percent) : null;

  return (
    <button
      type="button"
      onClick={() => onPress(event)}
      aria-current={selected || undefined}
      data-uuid={event.uuid}
      className={`flex w-full items-center gap-3 rounded-2xl border p-3 text-left transition-colors focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary ${
        selected ? 'border-primary bg-primary-tint' : 'border-line bg-surface hover:bg-surface-secondary'
      }`}
    >
      <span
        aria-hidden="true"
        className="flex h-12 w-12 shrink-0 items-center justify-center rounded-xl text-lg font-bold"
        style={{ backgroundColor: colors.background, color: colors.text }}
      >
        {eventInitial(event.name)}
      </span>
      <span className="min-w-0 flex-1">
        <span className="block truncate text-base font-semibold text-ink">{event.name}</span>
        {subline !== '' && <span className="block truncate text-sm text-ink-secondary">{subline}</span>}
        {percent !== null && (
          <span className="mt-1.5 block h-1.5 w-full overflow-hidden rounded-full bg-surface-secondary" aria-hidden="true">
            <span className="block h-full rounded-full" style={{ width: `${percent}%`, backgroundColor: TONE_COLORS.success.text }} />
          </span>
        )}
      </span>
      {percent !== null ? (
        <span
          className="shrink-0 rounded-full px-2.5 py-1 text-xs font-semibold"
          style={{ backgroundColor: TONE_COLORS.success.background, color: TONE_COLORS.success.text }}
        >
          {percent}%
        </span>
      ) : (
        status.kind === 'badge' && <StatusBadge tone={status.tone} label={t(LIST_STATUS_LABEL_KEYS[status.status])} />
      )}
    </button>
  );
}
