import * as z from 'zod/mini';

/** How many tickets hold staff messages the organizer has not read yet. */
export const supportUnreadSchema = z.object({ unread_count: z.number() });
export type SupportUnread = z.infer<typeof supportUnreadSchema>;
