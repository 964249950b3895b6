import { useState } from 'react';
import { Icon, SearchInput, Spinner } from '../../core/components';
import { useEventsForSalesFilter } from '../orders/orders.queries';

export interface EventFilterTexts {
  section: string;
  choose: string;
  searchPlaceholder: string;
  empty: string;
  clear: string;
  locked: string;
  cancel: string;
}

/**
 * The event part of a filter sheet: the chosen event, a picker that searches the events as the
 * user types, and a locked state when the screen was opened for one event.
 */
export function EventFilterSection({
  eventUuid,
  eventName,
  locked,
  texts,
  onChange,
}: {
  eventUuid: string | null | undefined;
  eventName: string | null | undefined;
  locked: boolean;
  texts: EventFilterTexts;
  onChange: (uuid: string | null, name: string | null) => void;
}) {
  const [open, setOpen] = useState(false);
  const [search, setSearch] = useState('');
  const events = useEventsForSalesFilter(search, open);
  return (
    <section className="flex flex-col gap-2">
      <h3 className="text-sm font-semibold text-ink-secondary">{texts.section}</h3>
      <div className="flex items-center gap-2 rounded-2xl bg-surface-secondary px-4 py-3">
        <button
          type="button"
          disabled={locked}
          aria-expanded={open}
          onClick={() => setOpen(true)}
          className="flex min-w-0 flex-1 items-center gap-2 text-left text-sm text-ink disabled:cursor-default focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary"
        >
          <Icon name="calendar" size={18} />
          <span className="truncate">{eventUuid ? eventName?.trim() || texts.section : texts.choose}</span>
        </button>
        {locked ? (
          <Icon name="lock" size={16} />
        ) : (
          eventUuid && (
            <button type="button" aria-label={texts.clear} onClick={() => onChange(null, null)} className="rounded-full p-1 hover:bg-line">
              <Icon name="x" size={16} />
            </button>
          )
        )}
      </div>
      {locked && <p className="text-xs text-ink-secondary">{texts.locked}</p>}
      {open && !locked && (
        <div className="flex flex-col gap-2 rounded-2xl border border-line p-3">
          <SearchInput value={search} onChangeText={setSearch} placeholder={texts.searchPlaceholder} autoFocus />
          {events.isLoading ? (
            <div className="flex justify-center py-3">
              <Spinner size={20} />
            </div>
          ) : (events.data ?? []).length === 0 ? (
            <p className="py-2 text-sm text-ink-secondary">{texts.empty}</p>
          ) : (
            <ul className="max-h-60 overflow-y-auto" role="listbox" aria-label={texts.section}>
              {(events.data ?? []).map((event) => (
                <li key={event.uuid}>
                  <button
                    type="button"
                    role="option"
                    aria-selected={event.uuid === eventUuid}
                    onClick={() => {
                      onChange(event.uuid, event.name ?? '');
                      setOpen(false);
                    }}
                    className="flex w-full items-center justify-between gap-2 rounded-xl px-3 py-2 text-left text-sm text-ink hover:bg-surface-secondary"
                  >
                    <span className="truncate">{event.name}</span>
                    {event.uuid === eventUuid && <Icon name="check" size={16} />}
                  </button>
                </li>
              ))}
            </ul>
          )}
          <button type="button" onClick={() => setOpen(false)} className="self-start text-sm font-semibold text-primary">
            {texts.cancel}
          </button>
        </div>
      )}
    </section>
  );
}
