import { useNavigate } from '@tanstack/react-router';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { FilterPills, SearchInput, SectionState } from '../../../core/components';
import { formatNumber } from '../../../core/format';
import { useDebouncedSearch } from '../../../core/hooks';
import { FullPage, useResponsiveLayout } from '../../../core/layout';
import { PagedList } from '../../../core/list';
import { SalesIcon } from '../../components/SalesIcon';
import { OrderListCard } from '../components/OrderListCard';
import { OrdersActiveFiltersChips } from '../components/OrdersActiveFiltersChips';
import { OrdersFiltersModal } from '../components/OrdersFiltersModal';
import { countActiveFilters, STATUS_GROUPS, type OrdersAdvancedFilter, type StatusGroup } from '../orderFilters';
import { useInfiniteOrders } from '../orders.queries';
import type { OrderListItem } from '../orders.records';
import { OrderDetailView } from './OrderDetailView';

const routeFilter = (eventUuid?: string, eventName?: string): OrdersAdvancedFilter =>
  eventUuid ? { eventUuid, eventName: eventName ?? null } : {};

/** The orders: search, status pills, the filter sheet, the endless list, and the order beside it when wide. */
export function OrdersListScreen({ eventUuid, eventName }: { eventUuid?: string; eventName?: string }) {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const { canSplit } = useResponsiveLayout();
  const [group, setGroup] = useState<StatusGroup>('all');
  const [searchText, setSearchText] = useState('');
  const search = useDebouncedSearch(searchText);
  const [filter, setFilter] = useState<OrdersAdvancedFilter>(() => routeFilter(eventUuid, eventName));
  const [sheetOpen, setSheetOpen] = useState(false);
  const [selected, setSelected] = useState<string | null>(null);
  const lockedEventUuid = eventUuid ?? null;

  // A new event from the route replaces the filter's event.
  const [seenRouteEvent, setSeenRouteEvent] = useState(eventUuid);
  if (eventUuid !== seenRouteEvent) {
    setSeenRouteEvent(eventUuid);
    if (eventUuid) setFilter((f) => ({ ...f, eventUuid, eventName: eventName ?? f.eventName ?? null }));
  }

  const query = useInfiniteOrders(group, search, eventUuid, filter);
  const total = query.data?.pages[0]?.meta.total;
  const badge = countActiveFilters(filter, lockedEventUuid);

  const pressRow = (order: OrderListItem) => {
    if (canSplit) setSelected(order.signature);
    else void navigate({ to: '/orders/$signature', params: { signature: order.signature } });
  };

  const empty =
    search !== '' ? (
      <SectionState icon="search" title={t('orders.empty.searchTitle')} description={t('orders.empty.searchDescription', { query: search })} />
    ) : (
      <SectionState icon="inbox" title={t('orders.empty.title')} description={t('orders.empty.description')} />
    );

  const actions = (
    <>
      <button
        type="button"
        onClick={() => void navigate({ to: '/buyers', search: eventUuid ? { eventUuid, eventName } : {} })}
        aria-label={t('buyers.title')}
        className="flex h-10 w-10 items-center justify-center rounded-full text-ink hover:bg-surface-secondary focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary"
      >
        <SalesIcon name="users" size={20} />
      </button>
      <button
        type="button"
        onClick={() => setSheetOpen(true)}
        aria-label={t('orders.openFilters')}
        className="relative flex h-10 w-10 items-center justify-center rounded-full text-ink hover:bg-surface-secondary focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary"
      >
        <SalesIcon name="sliders" size={20} />
        {badge > 0 && (
          <span data-testid="filters-badge" className="absolute -right-0.5 -top-0.5 flex h-5 min-w-5 items-center justify-center rounded-full bg-primary px-1 text-xs font-semibold text-white">
            {badge}
          </span>
        )}
      </button>
    </>
  );

  const list = (
    <div className="flex h-full min-h-0 flex-col gap-3 pt-4">
      <div className="px-6">
        <SearchInput value={searchText} onChangeText={setSearchText} placeholder={t('orders.searchPlaceholder')} />
      </div>
      <FilterPills
        value={group}
        options={STATUS_GROUPS.map((id) => ({ id, label: t(`orders.filter.${id}`) }))}
        onChange={setGroup}
        label={t('orders.filter.label')}
      />
      <OrdersActiveFiltersChips filter={filter} lockedEventUuid={lockedEventUuid} onChange={setFilter} />
      {total !== undefined && (
        <p className="px-6 text-sm text-ink-secondary" data-testid="orders-summary">
          {t('orders.summary', { count: total, formatted: formatNumber(total) })}
        </p>
      )}
      <div className="min-h-0 flex-1">
        {query.data === undefined && query.isError ? (
          <div className="px-6">
            <SectionState
              icon="alert-triangle"
              title={t('common.error')}
              description={t('orders.error.description')}
              actionLabel={t('common.retry')}
              onActionPress={() => void query.refetch()}
            />
          </div>
        ) : (
          <PagedList
            query={query}
            rowKey={(order) => order.signature}
            renderRow={(order) => (
              <div className="pb-2">
                <OrderListCard order={order} onPress={pressRow} selected={canSplit && order.signature === selected} />
              </div>
            )}
            empty={<div className="px-6">{empty}</div>}
            estimateRowHeight={100}
            skeletonRows={4}
            skeletonHeight={92}
            label={t('orders.title')}
            className="px-6 pb-10"
          />
        )}
      </div>
    </div>
  );

  return (
    <FullPage title={t('orders.title')} fallback="/" actions={actions}>
      {canSplit ? (
        <div className="flex h-full min-h-0">
          <div className="w-[420px] shrink-0 border-r border-line">{list}</div>
          <div className="min-w-0 flex-1 overflow-y-auto" data-pane="detail">
            {selected ? (
              <OrderDetailView key={selected} signature={selected} embedded />
            ) : (
              <div className="p-6">
                <SectionState icon="inbox" title={t('orders.title')} description={t('orders.empty.description')} />
              </div>
            )}
          </div>
        </div>
      ) : (
        list
      )}
      {sheetOpen && (
        <OrdersFiltersModal
          initial={filter}
          lockedEventUuid={lockedEventUuid}
          lockedEventName={eventName ?? null}
          onApply={(next) => {
            setFilter(next);
            setSheetOpen(false);
          }}
          onClose={() => setSheetOpen(false)}
        />
      )}
    </FullPage>
  );
}
