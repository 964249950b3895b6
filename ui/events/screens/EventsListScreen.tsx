import { useNavigate } from '@tanstack/react-router';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { FilterPills, SearchInput, SectionState, type FilterPillOption } from '../../core/components';
import { useResponsiveLayout } from '../../core/layout';
import { PagedList } from '../../core/list';
import { EventIcon } from '../components/EventIcon';
import { EventListRow } from '../components/EventListRow';
import { EVENT_FILTERS, type EventFilter } from '../events.keys';
import { useEventCounts, useInfiniteEvents } from '../events.queries';
import type { Event } from '../events.records';
import { useDebouncedSearch } from '../../core/hooks';
import { EventDetailView } from './EventDetailView';

function ListHeader({ onCreate }: { onCreate: () => void }) {
  const { t } = useTranslation();
  return (
    <div className="flex items-center justify-between gap-3 px-6">
      <h1 className="text-2xl font-bold text-ink">{t('events.screenTitle')}</h1>
      <button
        type="button"
        aria-label={t('eventCreate.title')}
        onClick={onCreate}
        className="flex h-10 w-10 shrink-0 items-center justify-center rounded-full bg-black text-white hover:opacity-90 focus-visible:outline focus-visible:outline-2 focus-visible:outline-offset-2 focus-visible:outline-primary"
      >
        <EventIcon name="plus" size={20} color="#FFFFFF" />
      </button>
    </div>
  );
}

/** The organizer's events: search, filters, endless list, and the detail beside it when wide. */
export function EventsListScreen() {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const { canSplit, isDesktop } = useResponsiveLayout();
  const [filter, setFilter] = useState<EventFilter>('all');
  const [searchText, setSearchText] = useState('');
  const appliedSearch = useDebouncedSearch(searchText);
  const [selectedUuid, setSelectedUuid] = useState<string | null>(null);
  const query = useInfiniteEvents(filter, appliedSearch);
  const { counts } = useEventCounts();

  const openCreate = () => void navigate({ to: '/events/create' });
  const pressRow = (event: Event) => {
    if (canSplit) setSelectedUuid(event.uuid);
    else void navigate({ to: '/events/$uuid', params: { uuid: event.uuid } });
  };

  const pills: FilterPillOption<EventFilter>[] = EVENT_FILTERS.map((id) => ({ id, label: t(`events.filter.${id}`), count: counts[id] }));
  const empty =
    appliedSearch === '' ? (
      <SectionState
        icon="calendar"
        title={t('events.empty.title')}
        description={t('events.empty.description')}
        actionLabel={t('events.createFirst')}
        onActionPress={openCreate}
      />
    ) : (
      <SectionState
        icon="calendar"
        title={t('events.empty.searchTitle')}
        description={t('events.empty.searchDescription', { query: appliedSearch })}
      />
    );

  const list = (
    <div className="flex h-full min-h-0 flex-col gap-4 pt-6">
      <ListHeader onCreate={openCreate} />
      <div className="px-6">
        <SearchInput value={searchText} onChangeText={setSearchText} placeholder={t('events.searchPlaceholder')} />
      </div>
      <FilterPills value={filter} options={pills} onChange={setFilter} label={t('events.filter.label')} />
      <div className="min-h-0 flex-1">
        {query.data === undefined && query.isError ? (
          <div className="px-6">
            <SectionState
              icon="alert-triangle"
              title={t('common.error')}
              description={t('events.error.description')}
              actionLabel={t('common.retry')}
              onActionPress={() => void query.refetch()}
            />
          </div>
        ) : (
          <PagedList
            query={query}
            rowKey={(event) => event.uuid}
            renderRow={(event) => (
              <div className="pb-2">
                <EventListRow event={event} onPress={pressRow} isArchived={filter === 'archived'} selected={canSplit && event.uuid === selectedUuid} />
              </div>
            )}
            empty={<div className="px-6">{empty}</div>}
            estimateRowHeight={82}
            skeletonRows={4}
            skeletonHeight={76}
            label={t('events.listLabel')}
            className="px-6 pb-24"
          />
        )}
      </div>
    </div>
  );

  // The desktop frame centres areas in a padded column; the list reaches to its edges itself.
  const frame = isDesktop ? 'h-screen -mx-6' : 'h-full';
  if (!canSplit) return <div className={`flex flex-col ${frame}`}>{list}</div>;
  return (
    <div className={`flex ${frame}`}>
      <div className="w-[400px] shrink-0 border-r border-line">{list}</div>
      <div className="min-w-0 flex-1 overflow-y-auto" data-pane="detail">
        {selectedUuid ? (
          <EventDetailView key={selectedUuid} uuid={selectedUuid} embedded />
        ) : (
          <div className="p-6">
            <SectionState icon="calendar" title={t('events.screenTitle')} description={t('events.empty.description')} />
          </div>
        )}
      </div>
    </div>
  );
}
