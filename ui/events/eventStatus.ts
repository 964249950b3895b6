import type { StatusTone } from '../core/components';
import { toDate } from '../core/format';
import type { Event } from './events.records';

export type { StatusTone };
export type StatusKind = 'archived' | 'draft' | 'live' | 'soon' | 'past';

export type ListStatus = { kind: 'badge'; tone: StatusTone; status: StatusKind } | { kind: 'percent'; percent: number };
export interface DetailStatus {
  tone: StatusTone;
  status: Exclude<StatusKind, 'archived'>;
}

const DAY_MS = 86_400_000;
const SOON_AFTER_DAYS = 7;

/** `organizer_publish_status` decides; only when the service leaves it out does `is_published`. */
export function isEventPublished(event: Pick<Event, 'organizer_publish_status' | 'is_published'>): boolean {
  if (event.organizer_publish_status !== undefined && event.organizer_publish_status !== null) {
    return event.organizer_publish_status;
  }
  return event.is_published === true;
}

/** Share of the tickets sold, 0..100; 0 when there is nothing to divide by. */
export function soldPercent(sold: number | null | undefined, total: number | null | undefined): number {
  const value = ((sold ?? 0) / (total ?? 0)) * 100;
  if (!Number.isFinite(value)) return 0;
  return Math.min(100, Math.max(0, value));
}

function timeStatus(event: Event, start: string | null | undefined, now: number): DetailStatus {
  if (event.has_future_dates) return { tone: 'success', status: 'live' };
  const startDate = toDate(start);
  if (startDate) {
    const daysAhead = (startDate.getTime() - now) / DAY_MS;
    if (daysAhead > SOON_AFTER_DAYS) return { tone: 'warning', status: 'soon' };
    if (daysAhead >= 0) return { tone: 'success', status: 'live' };
  }
  return { tone: 'neutral', status: 'past' };
}

/** The status of an event row; the archive filter overrides everything the event says. */
export function listStatus(event: Event, isArchived: boolean, now: number = Date.now()): ListStatus {
  if (isArchived) return { kind: 'badge', tone: 'neutral', status: 'archived' };
  if (!isEventPublished(event)) return { kind: 'badge', tone: 'neutral', status: 'draft' };
  const total = event.stats?.tickets_total;
  if (typeof total === 'number' && total > 0) {
    return { kind: 'percent', percent: soldPercent(event.stats?.tickets_sold, total) };
  }
  return { kind: 'badge', ...timeStatus(event, event.start_date, now) };
}

/** The detail badge measures from the nearest schedule slot when there is one. */
export function detailStatus(event: Event, now: number = Date.now()): DetailStatus {
  if (!isEventPublished(event)) return { tone: 'neutral', status: 'draft' };
  return timeStatus(event, event.nearest_calendar?.date_start || event.start_date, now);
}

export const LIST_STATUS_LABEL_KEYS: Record<StatusKind, string> = {
  archived: 'eventStatus.archived',
  draft: 'eventStatus.draft',
  live: 'eventStatus.live',
  soon: 'eventStatus.soon',
  past: 'eventStatus.past',
};

export const DETAIL_STATUS_LABEL_KEYS: Record<DetailStatus['status'], string> = {
  draft: 'eventDetail.badge.draft',
  live: 'eventDetail.badge.live',
  soon: 'eventDetail.badge.soon',
  past: 'eventDetail.badge.past',
};
