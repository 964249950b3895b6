import type { UtmGrouping } from './analytics.api';

/** A period and event as they stand in a key: absent filters are null, so equal filters share an entry. */
export interface SalesKeyFilter {
  start_date: string;
  end_date: string;
  event_uuid?: string | null;
  previous?: true;
}

/**
 * Analytics answers are never invalidated: each period's entry is its own key and goes stale
 * after a minute, so a new order reaches the figures by time, not by a mutation.
 */
export const analyticsKeys = {
  all: ['analytics'] as const,
  sales: (filter: SalesKeyFilter) => ['analytics', 'sales', filter] as const,
  popular: (filter: { start_date: string; end_date: string; sort: 'tickets' }) => ['analytics', 'popular', filter] as const,
  utm: (filter: { start_date: string; end_date: string; event_uuid: string | null; group_by: UtmGrouping }) =>
    ['analytics', 'utm', filter] as const,
  conversion: (filter: { start_date: string; end_date: string; event_uuid: string | null }) =>
    ['analytics', 'conversion', filter] as const,
};
