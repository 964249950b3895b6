import { useMutation, useQuery, useQueryClient } from '@tanstack/react-query';
import { scannerApi } from './checkin.api';
import { orderDetailKey } from '../core/query';
import { scannerKeys } from './checkin.keys';

export const HISTORY_LIMIT = 50;

export function useScannerEvents() {
  return useQuery({ queryKey: scannerKeys.events(), queryFn: () => scannerApi.events(), staleTime: 60_000 });
}

export function useScanHistory(eventUuid: string | null) {
  return useQuery({
    queryKey: scannerKeys.history(eventUuid),
    queryFn: () => scannerApi.history({ eventUuid, limit: HISTORY_LIMIT }),
    staleTime: 15_000,
  });
}

export function useCheckinStats(eventUuid: string | null, calendarId?: number | null) {
  return useQuery({
    queryKey: scannerKeys.stats(eventUuid, calendarId),
    queryFn: () => scannerApi.stats(eventUuid!, calendarId),
    enabled: Boolean(eventUuid),
    staleTime: 10_000,
  });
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
