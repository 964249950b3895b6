import { queryOptions, useQueries, useQuery } from '@tanstack/react-query';
import { useInfinitePagedList } from '../core/list';
import { eventsApi, type EventListParams } from './events.api';
import { eventKeys, type EventFilter } from './events.keys';
import type { ParticipantsEntered } from './events.records';

export const EVENTS_PAGE_SIZE = 20;
export const FILTER_LIST_SIZE = 50;
const SECOND = 1000;

/** The service's name of a list filter; "all" is no status at all. */
export function statusParam(filter: EventFilter): EventListParams['status'] {
  switch (filter) {
    case 'published':
      return 'published';
    case 'draft':
      return 'drafts';
    case 'archived':
      return 'archive';
    default:
      return undefined;
  }
}

/**
 * The events domain's reads as query options: the hooks below use them, and so may a route's
 * loader that starts a read before its screen has loaded.
 */
export const eventQueries = {
  filterList: (search: string, perPage: number) =>
    queryOptions({
      queryKey: eventKeys.filterList(search, perPage),
      queryFn: () => eventsApi.list({ search, per_page: perPage, sort: 'start_date' }),
      staleTime: 30 * SECOND,
    }),
  count: (filter: EventFilter) =>
    queryOptions({
      queryKey: eventKeys.count(filter),
      queryFn: () => eventsApi.list({ status: statusParam(filter), per_page: 1 }),
      staleTime: 60 * SECOND,
    }),
  detail: (uuid: string) =>
    queryOptions({ queryKey: eventKeys.detail(uuid), queryFn: () => eventsApi.detail(uuid), staleTime: 30 * SECOND }),
  ticketCategories: (uuid: string) =>
    queryOptions({
      queryKey: eventKeys.ticketCategories(uuid),
      queryFn: () => eventsApi.ticketCategories(uuid),
      staleTime: 30 * SECOND,
    }),
  metadata: () =>
    queryOptions({ queryKey: eventKeys.metadata(), queryFn: eventsApi.metadata, staleTime: 5 * 60 * SECOND }),
  schedule: (uuid: string) =>
    queryOptions({ queryKey: eventKeys.schedule(uuid), queryFn: () => eventsApi.schedule(uuid), staleTime: 15 * SECOND }),
  customFields: (uuid: string) =>
    queryOptions({
      queryKey: eventKeys.customFields(uuid),
      queryFn: () => eventsApi.customFields(uuid),
      staleTime: 15 * SECOND,
    }),
  cardVideos: (uuid: string) =>
    queryOptions({
      queryKey: eventKeys.cardVideos(uuid),
      queryFn: () => eventsApi.cardVideos(uuid),
      staleTime: 15 * SECOND,
    }),
};

export function useInfiniteEvents(filter: EventFilter, search: string) {
  const applied = search.trim();
  return useInfinitePagedList({
    queryKey: eventKeys.infinite(filter, applied),
    fetchPage: (page) =>
      eventsApi.list({
        status: statusParam(filter),
        search: applied,
        page,
        per_page: EVENTS_PAGE_SIZE,
        sort: 'start_date',
      }),
    staleTime: 30 * SECOND,
  });
}

/** One page of events for pickers in other screens. */
export function useEventsForFilter(search: string, { perPage = FILTER_LIST_SIZE }: { perPage?: number } = {}) {
  return useQuery(eventQueries.filterList(search.trim(), perPage));
}

const COUNTED: readonly EventFilter[] = ['all', 'published', 'draft', 'archived'];

export type EventCounts = Record<EventFilter, number | null>;

/** The number of events behind each filter pill, read from one-row pages. */
export function useEventCounts(): { counts: EventCounts; isLoading: boolean } {
  const results = useQueries({
    queries: COUNTED.map((filter) => eventQueries.count(filter)),
  });
  const total = (i: number) => results[i]?.data?.meta.total ?? null;
  return {
    counts: { all: total(0), published: total(1), draft: total(2), archived: total(3) },
    isLoading: results[0]?.isLoading ?? false,
  };
}

export function useEventDetail(uuid: string) {
  return useQuery({ ...eventQueries.detail(uuid), enabled: uuid !== '' });
}

export function useEventTicketCategories(uuid: string) {
  return useQuery({ ...eventQueries.ticketCategories(uuid), enabled: uuid !== '' });
}

/** The same cache entry as `useEventTicketCategories`, kept fresher for the editing screen. */
export function useTicketCategories(uuid: string) {
  return useQuery({ ...eventQueries.ticketCategories(uuid), enabled: uuid !== '', staleTime: 15 * SECOND });
}

export function useEventMetadata() {
  return useQuery(eventQueries.metadata());
}

export function useEventSchedule(uuid: string) {
  return useQuery({ ...eventQueries.schedule(uuid), enabled: uuid !== '' });
}

export function useEventCustomFields(uuid: string) {
  return useQuery({ ...eventQueries.customFields(uuid), enabled: uuid !== '' });
}

export function useEventCardVideos(uuid: string) {
  return useQuery({ ...eventQueries.cardVideos(uuid), enabled: uuid !== '' });
}

export function useEventParticipants(uuid: string, search: string, entered: ParticipantsEntered | null = null) {
  const applied = search.trim();
  return useInfinitePagedList({
    queryKey: eventKeys.participants(uuid || null, applied || null, entered),
    fetchPage: (page) =>
      eventsApi.participants(uuid, { page, per_page: EVENTS_PAGE_SIZE, search: applied, entered }),
    enabled: uuid !== '',
    staleTime: 30 * SECOND,
  });
}
