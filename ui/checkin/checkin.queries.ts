import { queryOptions, skipToken, useMutation, useQuery, useQueryClient } from '@tanstack/react-query';
import { scannerApi } from './checkin.api';
import { orderDetailKey } from '../core/query';
import { scannerKeys } from './checkin.keys';

export const HISTORY_LIMIT = 50;

/**
 * The check-in reads as query options: the hooks below use them, and so may a route's loader
 * that starts a read before its screen has loaded.
 */
export const scannerQueries = {
  events: () => queryOptions({ queryKey: scannerKeys.events(), queryFn: () => scannerApi.events(), staleTime: 60_000 }),
  history: (eventUuid: string | null) =>
    queryOptions({
      queryKey: scannerKeys.history(eventUuid),
      queryFn: () => scannerApi.history({ eventUuid, limit: HISTORY_LIMIT }),
      staleTime: 15_000,
    }),
  /** Without an event there is nothing to count: the query waits. */
  stats: (eventUuid: string | null, calendarId?: number | null) =>
    queryOptions({
      queryKey: scannerKeys.stats(eventUuid, calendarId),
      queryFn: eventUuid ? () => scannerApi.stats(eventUuid, calendarId) : skipToken,
      staleTime: 10_000,
    }),
};

export function useScannerEvents() {
  return useQuery(scannerQueries.events());
}

export function useScanHistory(eventUuid: string | null) {
  return useQuery(scannerQueries.history(eventUuid));
}

export function useCheckinStats(eventUuid: string | null, calendarId?: number | null) {
  return useQuery(scannerQueries.stats(eventUuid, calendarId));
}

export interface ScanTicketInput {
  qrcode: string;
  eventUuid: string | null;
}

export function useScanTicket() {
  const queryClient = useQueryClient();
  return useMutation({
    // The scan handler checks the connection itself; a paused scan would leave the camera waiting.
    networkMode: 'always',
    mutationFn: ({ qrcode, eventUuid }: ScanTicketInput) => scannerApi.scan(qrcode, eventUuid),
    // Refetches run beside the result sheet; the scan's answer does not wait for them.
    onSuccess: (result, { eventUuid }) => {
      const signature = result.data?.order?.signature;
      void queryClient.invalidateQueries({ queryKey: scannerKeys.allHistory() });
      if (eventUuid) void queryClient.invalidateQueries({ queryKey: scannerKeys.eventStats(eventUuid) });
      if (signature) void queryClient.invalidateQueries({ queryKey: orderDetailKey(signature) });
    },
  });
}

export interface RevertCheckinInput {
  checkedInId: number;
  eventUuid?: string | null;
  orderSignature?: string | null;
}

export function useRevertCheckin() {
  const queryClient = useQueryClient();
  return useMutation({
    mutationFn: ({ checkedInId }: RevertCheckinInput) => scannerApi.revert(checkedInId),
    onSuccess: (_void, { eventUuid, orderSignature }) => {
      void queryClient.invalidateQueries({ queryKey: scannerKeys.allHistory() });
      if (eventUuid) void queryClient.invalidateQueries({ queryKey: scannerKeys.eventStats(eventUuid) });
      if (orderSignature) void queryClient.invalidateQueries({ queryKey: orderDetailKey(orderSignature) });
    },
  });
}
