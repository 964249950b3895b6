/** Every cache key of support; creating a ticket or answering one refreshes the lists and the unread count. */
export const supportKeys = {
  all: ['support'] as const,
  unreadCount: () => [...supportKeys.all, 'unread-count'] as const,
};
