import { useId } from 'react';
import { useTranslation } from 'react-i18next';
import type { ScannerEvent } from '../checkin.records';
import { useNextDateText } from './EventSelectorCard';
import { ModalShell, Spinner } from '../../core/components';
import { ScannerIcon } from './ScannerIcon';

export interface EventSelectorModalProps {
  visible: boolean;
  events: readonly ScannerEvent[];
  isLoading: boolean;
  /** The effective event's uuid, or null when "All events" is in force. */
  selectedUuid: string | null;
  /** An event, or null for "All events". */
  onSelect: (event: ScannerEvent | null) => void;
  onClose: () => void;
}

/** The event picker: "All events" or one event; choosing closes the sheet. */
export function EventSelectorModal(props: EventSelectorModalProps) {
  if (!props.visible) return null;
  return <Sheet {...props} />;
}

function Sheet({ events, isLoading, selectedUuid, onSelect, onClose }: EventSelectorModalProps) {
  const { t } = useTranslation();
  const nextDate = useNextDateText();
  const titleId = useId();
  const choose = (event: ScannerEvent | null) => {
    onSelect(event);
    onClose();
  };

  let body;
  if (events.length === 0 && isLoading) {
    body = (
      <div className="flex justify-center py-10">
        <Spinner size={24} label={t('common.loading')} />
      </div>
    );
  } else if (events.length === 0) {
    body = (
      <div className="flex flex-col items-center gap-1 px-6 py-10 text-center">
        <ScannerIcon name="calendar" size={24} className="mb-1 text-ink-tertiary" />
        <p className="text-sm font-semibold text-ink">{t('scanner.events.emptyTitle')}</p>
        <p className="text-sm text-ink-secondary">{t('scanner.events.empty')}</p>
      </div>
    );
  } else {
    body = (
      <div role="listbox" aria-labelledby={titleId} className="overflow-y-auto px-2" style={{ maxHeight: 440 }}>
        <Row label={t('scanner.allEvents')} hint={t('scanner.events.allEventsHint')} selected={selectedUuid === null} onPress={() => choose(null)} />
        <div role="separator" className="mx-3 my-1 border-t border-line" />
        {events.map((event) => (
          <Row key={event.uuid} label={event.name} hint={nextDate(event)} selected={selectedUuid === event.uuid} onPress={() => choose(event)} />
        ))}
      </div>
    );
  }

  return (
    <ModalShell onClose={onClose} labelledBy={titleId} className="flex max-w-[640px] flex-col pb-4">
      <div className="flex items-start gap-3 px-5 pb-2 pt-4">
        <div className="min-w-0 flex-1">
          <h2 id={titleId} className="text-lg font-semibold text-ink">
            {t('scanner.selectEvent')}
          </h2>
          <p className="mt-1 text-sm text-ink-secondary">{t('scanner.events.modalSubtitle')}</p>
        </div>
        <button
          type="button"
          onClick={onClose}
          className="shrink-0 rounded px-1 text-sm font-medium text-primary focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary"
        >
          {t('common.cancel')}
        </button>
      </div>
      {body}
    </ModalShell>
  );
}

function Row({ label, hint, selected, onPress }: { label: string; hint: string; selected: boolean; onPress: () => void }) {
  return (
    <button
      type="button"
      role="option"
      aria-selected={selected}
      onClick={onPress}
      className="flex w-full items-center gap-3 rounded-xl px-3 py-3 text-left hover:bg-surface-secondary focus-visible:outline focus-visible:outline-2 focus-visible:-outline-offset-2 focus-visible:outline-primary"
    >
      <span className="min-w-0 flex-1">
        <span className="block truncate text-base font-medium text-ink">{label}</span>
        <span className="block truncate text-sm text-ink-secondary">{hint}</span>
      </span>
      {selected && <ScannerIcon name="check" size={20} className="shrink-0 text-primary" />}
    </button>
  );
}
