import type { TicketStatus } from './support.records';

/** Every cache key of support; creating a ticket or answering one refreshes the lists and the unread count. */
export const supportKeys = {
  all: ['support'] as const,
  unreadCount: () => [...supportKeys.all, 'unread-count'] as const,
  lists: () => [...supportKeys.all, 'tickets'] as const,
  list: (status: TicketStatus) => [...supportKeys.lists(), { status }] as const,
  detail: (uuid: string) => [...supportKeys.all, 'detail', uuid] as const,
};
