import { useQueries } from '@tanstack/react-query';
import { useCallback, useState } from 'react';
import { ordersApi, orderKeys } from '../orders';
import { analyticsApi } from '../analytics/analytics.api';
import { analyticsKeys } from '../analytics/analytics.keys';
import { localDateText } from '../analytics/period';
import { salesEventKeys, salesEventsApi, UPCOMING_PARAMS } from './dashboardEvents.api';

const STALE_MS = 60_000;
export const RECENT_ORDERS = 3;

/** The four reads of the home screen, side by side; "today" is fixed when the screen first shows. */
export function useDashboard() {
  const [today] = useState(() => localDateText(new Date()));
  const day = { start_date: today, end_date: today };
  const [stats, salesToday, upcoming, recent] = useQueries({
    queries: [
      { queryKey: salesEventKeys.stats(), queryFn: salesEventsApi.stats, staleTime: STALE_MS },
      { queryKey: analyticsKeys.sales(day), queryFn: () => analyticsApi.sales(day), staleTime: STALE_MS },
      {
        queryKey: salesEventKeys.upcoming(),
        queryFn: () => salesEventsApi.list({ ...UPCOMING_PARAMS, sort: 'start_date' }),
        staleTime: STALE_MS,
      },
      { queryKey: orderKeys.list({ perPage: RECENT_ORDERS }), queryFn: () => ordersApi.list({ per_page: RECENT_ORDERS }), staleTime: STALE_MS },
    ],
  });
  const all = [stats, salesToday, upcoming, recent];

  const { refetch: r1 } = stats;
  const { refetch: r2 } = salesToday;
  const { refetch: r3 } = upcoming;
  const { refetch: r4 } = recent;
  const refresh = useCallback(async () => {
    await Promise.all([r1(), r2(), r3(), r4()]);
  }, [r1, r2, r3, r4]);

  return {
    data: {
      stats: stats.data ?? null,
      salesToday: salesToday.data ?? null,
      upcomingEvents: upcoming.data?.data ?? [],
      recentOrders: recent.data?.data ?? [],
    },
    loading: { stats: stats.isLoading, salesToday: salesToday.isLoading, events: upcoming.isLoading, orders: recent.isLoading },
    isLoading: all.some((q) => q.isLoading),
    isRefreshing: all.some((q) => q.isFetching && !q.isLoading),
    isError: all.every((q) => q.isError),
    error: all.find((q) => q.error)?.error ?? null,
    refresh,
  };
}
