import { useMutation, useQuery, useQueryClient } from '@tanstack/react-query';
import * as z from 'zod/mini';
import { apiGet, buildQuery } from '../../core/api';
import { useInfinitePagedList } from '../../core/list';
import { mapStatusFilterToIds, orderListParams, type OrdersAdvancedFilter, type StatusGroup } from './orderFilters';
import { ordersApi } from './orders.api';
import { orderKeys } from './orders.keys';

const SECOND = 1000;
const MINUTE = 60 * SECOND;

export function useOrderStatuses() {
  return useQuery({ queryKey: orderKeys.statuses(), queryFn: () => ordersApi.statuses(), staleTime: 5 * MINUTE });
}

export function useOrderPaymentMethods() {
  return useQuery({ queryKey: orderKeys.paymentMethods(), queryFn: () => ordersApi.paymentMethods(), staleTime: 5 * MINUTE });
}

const orNull = (v: string | null | undefined) => {
  const t = (v ?? '').trim();
  return t === '' ? null : t;
};

export function useInfiniteOrders(group: StatusGroup, search: string, routeEventUuid: string | null | undefined, filter: OrdersAdvancedFilter) {
  const statuses = useOrderStatuses();
  const ids = mapStatusFilterToIds(group, statuses.data);
  const params = orderListParams(1, ids, search, routeEventUuid, filter);
  return useInfinitePagedList({
    queryKey: orderKeys.infinite({
      group,
      search: orNull(search),
      eventUuid: params.event_uuid ?? null,
      statusId: ids.length > 0 ? ids.join(',') : null,
      dateFrom: params.date_from ?? null,
      dateTo: params.date_to ?? null,
      paymentMethod: params.payment_method ?? null,
    }),
    fetchPage: (page) => ordersApi.list({ ...params, page }),
    staleTime: 30 * SECOND,
  });
}

export function useOrderDetail(signature: string) {
  return useQuery({
    queryKey: orderKeys.detail(signature),
    queryFn: () => ordersApi.detail(signature),
    enabled: signature !== '',
    staleTime: 30 * SECOND,
  });
}

export function useUpdateOrderStatus(signature: string) {
  const client = useQueryClient();
  return useMutation({
    mutationFn: (statusId: number) => ordersApi.updateStatus(signature, statusId),
    onSuccess: async () => {
      await Promise.all([
        client.invalidateQueries({ queryKey: orderKeys.detail(signature) }),
        client.invalidateQueries({ queryKey: orderKeys.infiniteAll() }),
      ]);
    },
  });
}

export function useSendTicketEmail(signature: string) {
  const client = useQueryClient();
  return useMutation({
    mutationFn: ({ orderItemId, payload }: { orderItemId: number; payload?: Record<string, unknown> }) =>
      ordersApi.sendTicketEmail(signature, orderItemId, payload ?? {}),
    onSuccess: () => client.invalidateQueries({ queryKey: orderKeys.detail(signature) }),
  });
}

const filterEventSchema = z.object({ data: z.array(z.looseObject({ uuid: z.string(), name: z.optional(z.nullable(z.string())) })) });
export const FILTER_EVENTS_PAGE = 50;

/** The events offered by the filter sheets; read here because the sales screens do not reach into the events domain. */
export function useEventsForSalesFilter(search: string, enabled: boolean) {
  const trimmed = search.trim();
  return useQuery({
    queryKey: orderKeys.eventsForFilter(trimmed),
    queryFn: async () =>
      filterEventSchema.parse(await apiGet(`/events${buildQuery({ per_page: FILTER_EVENTS_PAGE, search: trimmed, sort: 'start_date' })}`)).data,
    enabled,
    staleTime: 30 * SECOND,
  });
}
