import { useQueries, useQuery } from '@tanstack/react-query';
import { useCallback, useMemo, useState } from 'react';
import { PICKER_PAGE_SIZE, salesEventKeys, salesEventsApi } from '../dashboard/dashboardEvents.api';
import { analyticsApi } from './analytics.api';
import type { AnalyticsSelection } from './choices';
import { analyticsKeys } from './analytics.keys';
import type { ConversionRecord, PopularRecord, SalesRecord, UtmRecord } from './analytics.records';
import { localDateText, previousRange, rangeForPreset, type DateRange } from './period';

export { ANALYTICS_TABS, type AnalyticsSelection, type AnalyticsTab } from './choices';

const STALE_MS = 60_000;

export interface AnalyticsData {
  sales: SalesRecord | null;
  popular: PopularRecord | null;
  previousSales: SalesRecord | null;
  utm: UtmRecord | null;
  conversion: ConversionRecord | null;
}

/**
 * The five analytics reads of one selection. The period is fixed to the calendar day the
 * screen was opened on until the preset changes, so a session left open past midnight does
 * not quietly shift its keys.
 */
export function useAnalytics({ preset, eventUuid, tab, groupBy }: AnalyticsSelection) {
  const [today] = useState(() => localDateText(new Date()));
  const range: DateRange = useMemo(() => rangeForPreset(preset, new Date(`${today}T12:00:00`)), [preset, today]);
  const prevRange = useMemo(() => previousRange(range), [range]);
  const event_uuid = eventUuid ?? null;
  const dates = { start_date: range.start_date, end_date: range.end_date };
  const prevDates = { start_date: prevRange.start_date, end_date: prevRange.end_date };

  const [sales, popular, previousSales, utm, conversion] = useQueries({
    queries: [
      {
        queryKey: analyticsKeys.sales({ ...dates, event_uuid }),
        queryFn: () => analyticsApi.sales({ ...dates, event_uuid }),
        staleTime: STALE_MS,
      },
      {
        queryKey: analyticsKeys.popular({ ...dates, sort: 'tickets' }),
        queryFn: () => analyticsApi.popular({ ...dates, sort: 'tickets' }),
        staleTime: STALE_MS,
      },
      {
        queryKey: analyticsKeys.sales({ ...prevDates, event_uuid, previous: true }),
        queryFn: () => analyticsApi.sales({ ...prevDates, event_uuid }),
        staleTime: STALE_MS,
      },
      {
        queryKey: analyticsKeys.utm({ ...dates, event_uuid, group_by: groupBy }),
        queryFn: () => analyticsApi.utm({ ...dates, event_uuid, group_by: groupBy }),
        staleTime: STALE_MS,
        enabled: tab === 'utm',
      },
      {
        queryKey: analyticsKeys.conversion({ ...dates, event_uuid }),
        queryFn: () => analyticsApi.conversion({ ...dates, event_uuid }),
        staleTime: STALE_MS,
        enabled: tab === 'conversion',
      },
    ],
  });

  const data: AnalyticsData = {
    sales: sales.data ?? null,
    popular: popular.data ?? null,
    previousSales: previousSales.data ?? null,
    utm: utm.data ?? null,
    conversion: conversion.data ?? null,
  };

  const isLoading =
    tab === 'utm' ? utm.isLoading : tab === 'conversion' ? conversion.isLoading : sales.isLoading || popular.isLoading;
  const isError = tab === 'utm' ? utm.isError : tab === 'conversion' ? conversion.isError : sales.isError && popular.isError;
  const all = [sales, popular, previousSales, utm, conversion];
  const isRefreshing = all.some((q) => q.isFetching && !q.isLoading);
  const error = [sales, popular, utm, conversion].find((q) => q.error)?.error ?? null;

  const { refetch: refetchSales } = sales;
  const { refetch: refetchPopular } = popular;
  const { refetch: refetchPrevious } = previousSales;
  const { refetch: refetchUtm } = utm;
  const { refetch: refetchConversion } = conversion;
  const refresh = useCallback(async () => {
    const jobs: Promise<unknown>[] = [refetchSales(), refetchPopular(), refetchPrevious()];
    if (tab === 'utm') jobs.push(refetchUtm());
    if (tab === 'conversion') jobs.push(refetchConversion());
    await Promise.all(jobs);
  }, [tab, refetchSales, refetchPopular, refetchPrevious, refetchUtm, refetchConversion]);

  return { data, range, prevRange, isLoading, isError, isRefreshing, error, refresh };
}

/** The events the picker offers: the first page of the organizer's events. */
export function useAnalyticsEventOptions() {
  return useQuery({
    queryKey: salesEventKeys.filterList('', PICKER_PAGE_SIZE),
    queryFn: () => salesEventsApi.list({ search: '', per_page: PICKER_PAGE_SIZE, sort: 'start_date' }),
    staleTime: 30_000,
  });
}
