import { domainKeys, orderDetailKey } from '../../core/query';

const base = domainKeys('orders');

export interface OrderListFilter {
  perPage: number;
}

/** What one cached page sequence of the orders list was asked with; absent values are null. */
export interface OrderInfiniteFilter {
  group: string;
  search: string | null;
  eventUuid: string | null;
  statusId: string | null;
  dateFrom: string | null;
  dateTo: string | null;
  paymentMethod: string | null;
}

/** Every cache key of the orders; a status change refreshes the detail and every list. */
export const orderKeys = {
  all: base.all,
  lists: base.lists,
  list: (filter: OrderListFilter) => base.list(filter),
  infiniteAll: () => ['orders', 'infinite'] as const,
  infinite: (filter: OrderInfiniteFilter) => ['orders', 'infinite', filter] as const,
  detail: (signature: string) => orderDetailKey(signature),
  statuses: () => ['orders', 'statuses'] as const,
  paymentMethods: () => ['orders', 'payment-methods'] as const,
  eventsForFilter: (search: string) => ['orders', 'filter-events', search] as const,
};
