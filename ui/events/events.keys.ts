import { domainKeys } from '../core/query';
import type { ParticipantsEntered } from './events.records';

export type EventFilter = 'all' | 'published' | 'draft' | 'archived';
export const EVENT_FILTERS: readonly EventFilter[] = ['all', 'published', 'draft', 'archived'];

const base = domainKeys('events');

/** Every cache key of the events domain; invalidation works on their prefixes. */
export const eventKeys = {
  all: base.all,
  infiniteAll: () => ['events', 'infinite'] as const,
  infinite: (status: EventFilter, search: string) => ['events', 'infinite', { status, search }] as const,
  filterListAll: () => ['events', 'filter-list'] as const,
  filterList: (search: string, perPage: number) => ['events', 'filter-list', { search, perPage }] as const,
  countAll: () => ['events', 'count'] as const,
  count: (filter: EventFilter) => ['events', 'count', filter] as const,
  detail: (uuid: string) => base.detail(uuid),
  ticketCategories: (uuid: string) => ['events', 'ticket-categories', uuid] as const,
  metadata: () => ['events', 'metadata'] as const,
  schedule: (uuid: string) => ['events', 'schedule', uuid] as const,
  customFields: (uuid: string) => ['events', 'custom-fields', uuid] as const,
  cardVideos: (uuid: string) => ['events', 'card-videos', uuid] as const,
  participants: (uuid: string | null, search: string | null, entered: ParticipantsEntered | null) =>
    ['events', 'participants', uuid, { search, entered }] as const,
};

/** The keys any change of an event's list-visible data refreshes. */
export const eventListKeys = () => [eventKeys.infiniteAll(), eventKeys.filterListAll(), eventKeys.countAll()];
