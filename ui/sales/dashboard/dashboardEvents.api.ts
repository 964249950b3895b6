import * as z from 'zod/mini';
import { apiGet, buildQuery } from '../../core/api';
import { pagedSchema } from '../../core/list';

// The sales screens read events only for their cards and pickers: these records name the
// fields they show, and keep the rest as the service sent it.
const opt = <T extends z.ZodMiniType>(schema: T) => z.optional(z.nullable(schema));

export const eventSummarySchema = z.looseObject({
  uuid: z.string().check(z.minLength(1)),
  name: opt(z.string()),
  start_date: opt(z.string()),
  has_future_dates: opt(z.boolean()),
  organizer_publish_status: opt(z.boolean()),
  is_published: opt(z.boolean()),
  place: opt(z.looseObject({ name: opt(z.string()) })),
  venue: opt(z.looseObject({ name: opt(z.string()) })),
  stats: opt(z.looseObject({ tickets_sold: opt(z.number()), tickets_total: opt(z.number()) })),
});
export type EventSummary = z.infer<typeof eventSummarySchema>;

export const eventSummaryPageSchema = pagedSchema(eventSummarySchema);
export type EventSummaryPage = z.infer<typeof eventSummaryPageSchema>;

export const organizerTotalsSchema = z.looseObject({
  total_tickets_sold: opt(z.number()),
  currency: opt(z.looseObject({ code: opt(z.string()), symbol: opt(z.string()) })),
});
export type OrganizerTotals = z.infer<typeof organizerTotalsSchema>;

export interface EventSummaryParams {
  status?: 'published' | null;
  lifecycle?: 'active' | null;
  search?: string | null;
  per_page: number;
  sort?: 'start_date' | null;
}

/** The events the dashboard and the analytics picker read, under the events' own cache keys. */
export const salesEventsApi = {
  async stats(): Promise<OrganizerTotals> {
    return organizerTotalsSchema.parse(await apiGet('/events/stats'));
  },
  async list(params: EventSummaryParams): Promise<EventSummaryPage> {
    return eventSummaryPageSchema.parse(await apiGet(`/events${buildQuery({ ...params })}`));
  },
};

export const UPCOMING_PARAMS = { status: 'published', lifecycle: 'active', per_page: 5 } as const;
export const PICKER_PAGE_SIZE = 100;

/**
 * Keys shared with the events screens: the same request lands in the same entry, and the
 * events' own invalidations of these prefixes reach the sales screens too.
 */
export const salesEventKeys = {
  stats: () => ['events', 'stats'] as const,
  upcoming: () => ['events', 'list', { ...UPCOMING_PARAMS }] as const,
  filterList: (search: string, perPage: number) => ['events', 'filter-list', { search, perPage }] as const,
};
