import type { OrderListParams } from './orders.api';
import type { OrderStatusRecord } from './orders.records';

export type StatusGroup = 'all' | 'paid' | 'pending' | 'cancelled';
export const STATUS_GROUPS: readonly StatusGroup[] = ['all', 'paid', 'pending', 'cancelled'];

const GROUP_RULES: Record<Exclude<StatusGroup, 'all'>, { fallback: number[]; markers: string[] }> = {
  paid: { fallback: [2], markers: ['paid', 'success', 'оплач'] },
  pending: { fallback: [1, 5], markers: ['pending', 'awaiting', 'ожида'] },
  cancelled: { fallback: [3, 4], markers: ['cancel', 'отмен', 'refund', 'возвр'] },
};

/**
 * The status ids behind a pill. Every id is sent: the service takes a list, so "Pending" also
 * shows orders awaiting a transfer and "Cancelled" also the refunded ones.
 */
export function mapStatusFilterToIds(group: StatusGroup, statuses: readonly OrderStatusRecord[] | null | undefined): number[] {
  if (group === 'all') return [];
  const rule = GROUP_RULES[group];
  const matched = (statuses ?? [])
    .filter((s) => {
      const name = s.name.toLowerCase();
      return rule.markers.some((m) => name.includes(m));
    })
    .map((s) => s.id);
  return matched.length > 0 ? matched : rule.fallback;
}

export interface OrdersAdvancedFilter {
  eventUuid?: string | null;
  eventName?: string | null;
  dateFrom?: string | null;
  dateTo?: string | null;
  paymentMethod?: string | null;
  paymentMethodTitle?: string | null;
}

const present = (v: string | null | undefined): string | null => {
  const t = (v ?? '').trim();
  return t === '' ? null : t;
};

/** Filters the sheet set, beyond the event the screen was opened for (0 to 3). */
export function countActiveFilters(filter: OrdersAdvancedFilter, lockedEventUuid?: string | null): number {
  let n = 0;
  if (present(filter.eventUuid) && filter.eventUuid !== lockedEventUuid) n += 1;
  if (present(filter.dateFrom) || present(filter.dateTo)) n += 1;
  if (present(filter.paymentMethod)) n += 1;
  return n;
}

export const ORDERS_PAGE_SIZE = 20;

/** The request of one page of the list. */
export function orderListParams(
  page: number,
  statusIds: readonly number[],
  search: string,
  routeEventUuid: string | null | undefined,
  filter: OrdersAdvancedFilter,
): OrderListParams {
  return {
    page,
    per_page: ORDERS_PAGE_SIZE,
    status: statusIds.length > 0 ? statusIds.join(',') : null,
    search: present(search),
    event_uuid: present(filter.eventUuid) ?? present(routeEventUuid),
    date_from: present(filter.dateFrom),
    date_to: present(filter.dateTo),
    payment_method: present(filter.paymentMethod),
  };
}

export type DateRangePreset = 'today' | 'yesterday' | 'last7' | 'last30' | 'this_month';
export const DATE_RANGE_PRESETS: readonly DateRangePreset[] = ['today', 'yesterday', 'last7', 'last30', 'this_month'];

/** A local calendar date as "YYYY-MM-DD". */
export function localDate(d: Date): string {
  const pad = (n: number) => String(n).padStart(2, '0');
  return `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}`;
}

export function dateRangeFromPreset(preset: DateRangePreset, now: Date = new Date()): { from: string; to: string } {
  const day = (offset: number) => new Date(now.getFullYear(), now.getMonth(), now.getDate() + offset);
  const today = localDate(day(0));
  switch (preset) {
    case 'today':
      return { from: today, to: today };
    case 'yesterday':
      return { from: localDate(day(-1)), to: localDate(day(-1)) };
    case 'last7':
      return { from: localDate(day(-6)), to: today };
    case 'last30':
      return { from: localDate(day(-29)), to: today };
    case 'this_month':
      return { from: localDate(new Date(now.getFullYear(), now.getMonth(), 1)), to: today };
  }
}

export function rangePresetForDates(from: string | null | undefined, to: string | null | undefined, now: Date = new Date()): DateRangePreset | null {
  if (!present(from) && !present(to)) return null;
  return DATE_RANGE_PRESETS.find((p) => {
    const r = dateRangeFromPreset(p, now);
    return r.from === from && r.to === to;
  }) ?? null;
}
