import { domainKeys, orderDetailKey } from '../../core/query';

const base = domainKeys('orders');

export interface OrderListFilter {
  perPage: number;
}

/** Every cache key of the orders; a status change refreshes the detail and every list. */
export const orderKeys = {
  all: base.all,
  lists: base.lists,
  list: (filter: OrderListFilter) => base.list(filter),
  infiniteAll: () => ['orders', 'infinite'] as const,
  detail: (signature: string) => orderDetailKey(signature),
  statuses: () => ['orders', 'statuses'] as const,
  paymentMethods: () => ['orders', 'payment-methods'] as const,
};
