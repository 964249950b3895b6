import { useNavigate } from '@tanstack/react-router';
import { useId, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Button, Icon, ModalShell, SearchInput, SectionState } from '../../../core/components';
import { formatNumber, formatRelativeTime } from '../../../core/format';
import { useDebouncedSearch } from '../../../core/hooks';
import { FullPage, useResponsiveLayout } from '../../../core/layout';
import { PagedList } from '../../../core/list';
import { EventFilterSection } from '../../components/EventFilterSection';
import { SalesIcon } from '../../components/SalesIcon';
import { avatarColor, buyerDisplayName, buyerInitials } from '../buyerRules';
import type { BuyerListItem } from '../buyers.records';
import { useInfiniteBuyers } from '../buyers.queries';
import { BuyerDetailView } from './BuyerDetailView';

interface EventChoice {
  uuid: string | null;
  name: string | null;
}

function BuyerListCard({ buyer, selected, onPress }: { buyer: BuyerListItem; selected: boolean; onPress: (b: BuyerListItem) => void }) {
  const { t } = useTranslation();
  const shown = buyerDisplayName(buyer.name, buyer.email, t('common.notSelected'));
  const email = buyer.email?.trim();
  return (
    <button
      type="button"
      onClick={() => onPress(buyer)}
      aria-current={selected ? 'true' : undefined}
      className={`flex w-full items-center gap-3 rounded-2xl border bg-surface p-3 text-left hover:bg-surface-secondary focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary ${
        selected ? 'border-primary ring-1 ring-primary' : 'border-line'
      }`}
    >
      <span className="flex h-11 w-11 shrink-0 items-center justify-center rounded-full text-sm font-semibold text-white" style={{ background: avatarColor(shown) }}>
        {buyerInitials(buyer.name, buyer.email)}
      </span>
      <span className="flex min-w-0 flex-1 flex-col">
        <span className="truncate font-semibold text-ink">{shown}</span>
        {email && email !== shown && <span className="truncate text-sm text-ink-secondary">{email}</span>}
        {buyer.phone && <span className="truncate text-xs text-ink-secondary">{buyer.phone}</span>}
      </span>
      <span className="flex shrink-0 flex-col items-end gap-0.5 text-xs text-ink-secondary">
        <span className="font-semibold text-ink">{t('buyers.ordersCount', { count: buyer.orders_count })}</span>
        {buyer.last_order_at && <span>{formatRelativeTime(buyer.last_order_at)}</span>}
      </span>
    </button>
  );
}

function BuyersFiltersModal({ initial, locked, onApply, onClose }: { initial: EventChoice; locked: EventChoice | null; onApply: (e: EventChoice) => void; onClose: () => void }) {
  const { t } = useTranslation();
  const titleId = useId();
  const [draft, setDraft] = useState<EventChoice>(initial);
  const count = draft.uuid && draft.uuid !== locked?.uuid ? 1 : 0;
  return (
    <ModalShell onClose={onClose} placement="responsive" labelledBy={titleId} className="flex max-h-[90vh] flex-col desktop:max-w-lg">
      <div className="flex items-center justify-between gap-2 border-b border-line px-4 py-3">
        <button type="button" onClick={onClose} className="text-sm font-semibold text-primary">
          {t('common.cancel')}
        </button>
        <h2 id={titleId} className="text-base font-semibold text-ink">
          {t('buyersFilters.title')}
        </h2>
        <button type="button" disabled={count === 0} onClick={() => setDraft(locked ?? { uuid: null, name: null })} className="text-sm font-semibold text-primary disabled:opacity-40">
          {t('buyersFilters.reset')}
        </button>
      </div>
      <div className="min-h-0 flex-1 overflow-y-auto p-4">
        <EventFilterSection
          eventUuid={draft.uuid}
          eventName={draft.name}
          locked={locked !== null}
          texts={{
            section: t('buyersFilters.eventSection'),
            choose: t('buyersFilters.eventChoose'),
            searchPlaceholder: t('buyersFilters.eventSearchPlaceholder'),
            empty: t('buyersFilters.eventEmpty'),
            clear: t('buyersFilters.eventClear'),
            locked: t('buyersFilters.eventLocked'),
            cancel: t('common.cancel'),
          }}
          onChange={(uuid, name) => setDraft({ uuid, name })}
        />
      </div>
      <div className="border-t border-line p-4">
        <Button label={count > 0 ? t('buyersFilters.applyWithCount', { count }) : t('buyersFilters.apply')} onPress={() => onApply(locked ? { uuid: locked.uuid, name: locked.name || draft.name } : draft)} />
      </div>
    </ModalShell>
  );
}

/** The organizer's buyers: search, an event filter, the endless list, and the buyer's card beside it when wide. */
export function BuyersListScreen({ eventUuid, eventName }: { eventUuid?: string; eventName?: string }) {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const { canSplit } = useResponsiveLayout();
  const [searchText, setSearchText] = useState('');
  const search = useDebouncedSearch(searchText);
  const locked: EventChoice | null = eventUuid ? { uuid: eventUuid, name: eventName ?? null } : null;
  const [event, setEvent] = useState<EventChoice>(locked ?? { uuid: null, name: null });
  const [seenRouteEvent, setSeenRouteEvent] = useState(eventUuid);
  if (eventUuid !== seenRouteEvent) {
    setSeenRouteEvent(eventUuid);
    if (eventUuid) setEvent((e) => ({ uuid: eventUuid, name: eventName ?? e.name }));
  }
  const [sheetOpen, setSheetOpen] = useState(false);
  const [selected, setSelected] = useState<string | null>(null);
  const query = useInfiniteBuyers(search, event.uuid);
  const total = query.data?.pages[0]?.meta.total;
  const badge = event.uuid && event.uuid !== locked?.uuid ? 1 : 0;

  const pressRow = (buyer: BuyerListItem) => {
    if (canSplit) setSelected(buyer.participant_key);
    else void navigate({ to: '/buyers/$key', params: { key: buyer.participant_key } });
  };

  let emptyTitle = t('buyers.empty.title');
  let emptyDescription = t('buyers.empty.description');
  if (search !== '') {
    emptyTitle = t('buyers.empty.searchTitle');
    emptyDescription = t('buyers.empty.searchDescription', { query: search });
  } else if (event.uuid) {
    emptyTitle = t('buyers.empty.searchTitle');
    emptyDescription = t('buyers.empty.filterDescription');
  }

  const actions = (
    <button
      type="button"
      onClick={() => setSheetOpen(true)}
      aria-label={t('buyers.openFilters')}
      className="relative flex h-10 w-10 items-center justify-center rounded-full text-ink hover:bg-surface-secondary focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary"
    >
      <SalesIcon name="sliders" size={20} />
      {badge > 0 && <span className="absolute -right-0.5 -top-0.5 flex h-5 min-w-5 items-center justify-center rounded-full bg-primary px-1 text-xs font-semibold text-white">{badge}</span>}
    </button>
  );

  const list = (
    <div className="flex h-full min-h-0 flex-col gap-3 pt-4">
      <div className="px-6">
        <SearchInput value={searchText} onChangeText={setSearchText} placeholder={t('buyers.searchPlaceholder')} />
      </div>
      {event.uuid && event.name && (
        <div className="px-6">
          <span className="inline-flex items-center gap-1.5 rounded-full bg-primary-tint py-1.5 pl-3 pr-1.5 text-sm text-ink">
            <Icon name="calendar" size={14} />
            <span className="max-w-[220px] truncate">{event.name}</span>
            {locked ? (
              <span className="px-1">
                <Icon name="lock" size={14} />
              </span>
            ) : (
              <button type="button" aria-label={t('buyersFilters.eventClear')} onClick={() => setEvent({ uuid: null, name: null })} className="flex h-6 w-6 items-center justify-center rounded-full hover:bg-white">
                <Icon name="x" size={14} />
              </button>
            )}
          </span>
        </div>
      )}
      {total !== undefined && <p className="px-6 text-sm text-ink-secondary">{t('buyers.summary', { formatted: formatNumber(total) })}</p>}
      <div className="min-h-0 flex-1">
        {query.data === undefined && query.isError ? (
          <div className="px-6">
            <SectionState icon="alert-triangle" title={t('common.error')} description={t('buyers.error.description')} actionLabel={t('common.retry')} onActionPress={() => void query.refetch()} />
          </div>
        ) : (
          <PagedList
            query={query}
            rowKey={(buyer) => buyer.participant_key}
            renderRow={(buyer) => (
              <div className="pb-2">
                <BuyerListCard buyer={buyer} onPress={pressRow} selected={canSplit && buyer.participant_key === selected} />
              </div>
            )}
            empty={
              <div className="px-6">
                <SectionState icon="user" title={emptyTitle} description={emptyDescription} />
              </div>
            }
            estimateRowHeight={80}
            skeletonRows={4}
            skeletonHeight={72}
            label={t('buyers.title')}
            className="px-6 pb-10"
          />
        )}
      </div>
    </div>
  );

  return (
    <FullPage title={t('buyers.title')} fallback="/orders" actions={actions}>
      {canSplit ? (
        <div className="flex h-full min-h-0">
          <div className="w-[420px] shrink-0 border-r border-line">{list}</div>
          <div className="min-w-0 flex-1 overflow-y-auto" data-pane="detail">
            {selected ? (
              <BuyerDetailView key={selected} participantKey={selected} embedded />
            ) : (
              <div className="p-6">
                <SectionState icon="user" title={t('buyers.title')} description={t('buyers.empty.description')} />
              </div>
            )}
          </div>
        </div>
      ) : (
        list
      )}
      {sheetOpen && (
        <BuyersFiltersModal
          initial={event}
          locked={locked}
          onApply={(next) => {
            setEvent(next);
            setSheetOpen(false);
          }}
          onClose={() => setSheetOpen(false)}
        />
      )}
    </FullPage>
  );
}
