import { useMutation, useQuery, useQueryClient } from '@tanstack/react-query';
import { useInfinitePagedList } from '../../core/list';
import { supportApi } from './support.api';
import { supportKeys } from './support.keys';
import type { SupportTicket, TicketStatus } from './support.records';

const SECOND = 1000;

export function useSupportUnreadCount() {
  return useQuery({ queryKey: supportKeys.unreadCount(), queryFn: () => supportApi.unreadCount(), staleTime: 60 * SECOND });
}

export function useInfiniteSupportTickets(status: TicketStatus) {
  return useInfinitePagedList({
    queryKey: supportKeys.list(status),
    fetchPage: (page) => supportApi.list(status, page),
    staleTime: 30 * SECOND,
  });
}

export function useSupportTicket(uuid: string) {
  return useQuery({
    queryKey: supportKeys.detail(uuid),
    queryFn: () => supportApi.detail(uuid),
    enabled: uuid !== '',
    staleTime: 15 * SECOND,
  });
}

/**
 * Opens a ticket from the list. A ticket the list shows with unread answers may be cached
 * from before they came; its thread is asked for again so the answers show at once.
 */
export function useTicketOpener(open: (uuid: string) => void) {
  const client = useQueryClient();
  return (ticket: Pick<SupportTicket, 'uuid' | 'unread_staff_count'>) => {
    if (ticket.unread_staff_count > 0) void client.invalidateQueries({ queryKey: supportKeys.detail(ticket.uuid) });
    open(ticket.uuid);
  };
}

export function useCreateSupportTicket() {
  const client = useQueryClient();
  return useMutation({
    mutationFn: (ticket: { subject: string; body: string }) => supportApi.create(ticket),
    onSuccess: () =>
      Promise.all([client.invalidateQueries({ queryKey: supportKeys.lists() }), client.invalidateQueries({ queryKey: supportKeys.unreadCount() })]),
  });
}

export function useSendSupportMessage(uuid: string) {
  const client = useQueryClient();
  return useMutation({
    mutationFn: (message: { body: string }) => supportApi.sendMessage(uuid, message),
    onSuccess: () =>
      Promise.all([client.invalidateQueries({ queryKey: supportKeys.detail(uuid) }), client.invalidateQueries({ queryKey: supportKeys.lists() })]),
  });
}

export function useCloseSupportTicket(uuid: string) {
  const client = useQueryClient();
  return useMutation({
    mutationFn: () => supportApi.close(uuid),
    onSuccess: () =>
      Promise.all([client.invalidateQueries({ queryKey: supportKeys.detail(uuid) }), client.invalidateQueries({ queryKey: supportKeys.lists() })]),
  });
}
