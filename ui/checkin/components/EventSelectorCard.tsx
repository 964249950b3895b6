import { useTranslation } from 'react-i18next';
import { formatShortDateTime } from '../../core/format';
import type { ScannerEvent } from '../checkin.records';
import { Spinner } from '../../core/components';
import { ScannerIcon } from './ScannerIcon';

export interface EventSelectorCardProps {
  event: ScannerEvent | null;
  isAuto: boolean;
  isLoading: boolean;
  isEmpty: boolean;
  onOpen: () => void;
  onClear: () => void;
}

/** "d MMM, HH:mm" of the event's next date, or "Date TBD". */
export function useNextDateText() {
  const { t } = useTranslation();
  return (event: ScannerEvent) => formatShortDateTime(event.next_calendar?.date_start) || t('scanner.events.dateTbd');
}

/** Which event the scanner accepts tickets for; pressing it opens the event picker. */
export function EventSelectorCard({ event, isAuto, isLoading, isEmpty, onOpen, onClear }: EventSelectorCardProps) {
  const { t } = useTranslation();
  const nextDate = useNextDateText();
  let title: string;
  let subtitle: string;
  if (event) {
    title = event.name;
    subtitle = nextDate(event);
  } else if (isLoading) {
    title = t('scanner.events.selectPrompt');
    subtitle = t('scanner.events.loadingTitle');
  } else if (isEmpty) {
    title = t('scanner.events.emptyTitle');
    subtitle = t('scanner.events.empty');
  } else {
    title = t('scanner.events.selectPrompt');
    subtitle = t('scanner.events.selectHint');
  }
  const disabled = !event && !isLoading && isEmpty;

  return (
    <div
      data-testid="event-selector-card"
      className={`relative flex items-center overflow-hidden rounded-2xl bg-white/[0.07] ${disabled ? 'opacity-60' : ''}`}
    >
      {event && <span aria-hidden="true" data-testid="event-highlight" className="absolute inset-y-0 left-0 w-1 bg-primary" />}
      <button
        type="button"
        onClick={onOpen}
        disabled={disabled}
        aria-label={t(event ? 'scanner.events.changeA11y' : 'scanner.events.openSelectorA11y')}
        className="flex min-w-0 flex-1 items-center gap-3 px-4 py-3 text-left focus-visible:outline focus-visible:outline-2 focus-visible:-outline-offset-2 focus-visible:outline-white/70 enabled:hover:bg-white/[0.04]"
      >
        <span className="flex h-10 w-10 shrink-0 items-center justify-center rounded-xl bg-white/10 text-white">
          {isLoading && !event ? <Spinner tone="light" size={16} /> : <ScannerIcon name="calendar" size={20} />}
        </span>
        <span className="min-w-0 flex-1">
          <span className="flex items-center gap-2">
            <span className="truncate text-base font-semibold text-white">{title}</span>
            {event && isAuto && (
              <span className="shrink-0 rounded-md bg-primary/30 px-1.5 py-0.5 text-[11px] font-semibold uppercase tracking-wide text-blue-200">
                {t('scanner.events.autoBadge')}
              </span>
            )}
          </span>
          <span className="block truncate text-sm text-neutral-400">{subtitle}</span>
        </span>
        {!disabled && <ScannerIcon name="chevron-down" size={20} className="shrink-0 text-neutral-400" />}
      </button>
      {event && !isAuto && (
        <button
          type="button"
          onClick={onClear}
          aria-label={t('scanner.events.clear')}
          className="mr-2 flex h-10 w-10 shrink-0 items-center justify-center rounded-xl text-neutral-300 hover:bg-white/10 hover:text-white focus-visible:outline focus-visible:outline-2 focus-visible:outline-white/70"
        >
          <ScannerIcon name="x" size={18} />
        </button>
      )}
    </div>
  );
}
