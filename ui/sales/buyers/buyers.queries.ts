import { useQuery } from '@tanstack/react-query';
import { useInfinitePagedList } from '../../core/list';
import { buyersApi } from './buyers.api';

const SECOND = 1000;
export const BUYERS_PAGE_SIZE = 20;

const orNull = (v: string | null | undefined) => {
  const t = (v ?? '').trim();
  return t === '' ? null : t;
};

export const buyerKeys = {
  all: ['buyers'] as const,
  infinite: (filter: { search: string | null; eventUuid: string | null }) => ['buyers', 'infinite', filter] as const,
  detail: (key: string, pages: { ordersPage: number; ticketsPage: number; perPage: number }) => ['buyers', 'detail', key, pages] as const,
};

export function useInfiniteBuyers(search: string, eventUuid: string | null | undefined) {
  const filter = { search: orNull(search), eventUuid: orNull(eventUuid) };
  return useInfinitePagedList({
    queryKey: buyerKeys.infinite(filter),
    fetchPage: (page) => buyersApi.list({ page, per_page: BUYERS_PAGE_SIZE, search: filter.search, event_uuid: filter.eventUuid }),
    staleTime: 30 * SECOND,
  });
}

export function useBuyerDetail(participantKey: string, options: { ordersPage?: number; ticketsPage?: number; perPage?: number } = {}) {
  const pages = {
    ordersPage: Math.max(1, options.ordersPage ?? 1),
    ticketsPage: Math.max(1, options.ticketsPage ?? 1),
    perPage: Math.min(50, Math.max(1, options.perPage ?? 20)),
  };
  return useQuery({
    queryKey: buyerKeys.detail(participantKey, pages),
    queryFn: () => buyersApi.detail(participantKey, { orders_page: pages.ordersPage, tickets_page: pages.ticketsPage, per_page: pages.perPage }),
    enabled: participantKey !== '',
    staleTime: 30 * SECOND,
    // Paging keeps the card on screen while the next page loads; another buyer starts empty.
    placeholderData: (previous, previousQuery) => (previousQuery?.queryKey[2] === participantKey ? previous : undefined),
  });
}
