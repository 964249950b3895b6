import * as z from 'zod/mini';
import { pageMetaSchema } from '../../core/list';

/** How many tickets hold staff messages the organizer has not read yet. */
export const supportUnreadSchema = z.object({ unread_count: z.number() });
export type SupportUnread = z.infer<typeof supportUnreadSchema>;

export type TicketStatus = 'open' | 'closed';

export const supportTicketSchema = z.looseObject({
  id: z.number(),
  uuid: z.string(),
  subject: z.string(),
  status: z.string(),
  unread_staff_count: z.number(),
  last_message: z.optional(z.nullable(z.looseObject({ sender: z.string(), body: z.string() }))),
  updated_at: z.optional(z.nullable(z.string())),
});
export type SupportTicket = z.infer<typeof supportTicketSchema>;

/** The list answer keeps its page numbers inside `data`, beside the rows. */
export const supportTicketPageSchema = z.object({ tickets: z.array(supportTicketSchema), meta: pageMetaSchema });

export const supportMessageSchema = z.looseObject({
  id: z.number(),
  sender: z.string(),
  body: z.string(),
  created_at: z.optional(z.nullable(z.string())),
});
export type SupportMessage = z.infer<typeof supportMessageSchema>;

export const supportTicketDetailSchema = z.looseObject({
  id: z.number(),
  subject: z.optional(z.nullable(z.string())),
  status: z.string(),
  messages: z.array(supportMessageSchema),
});
export type SupportTicketDetail = z.infer<typeof supportTicketDetailSchema>;

export const ticketAnswerSchema = z.looseObject({ ticket: z.optional(z.nullable(supportTicketDetailSchema)) });
export const createdTicketSchema = z.looseObject({ ticket: z.looseObject({ uuid: z.string() }) });
export const sentMessageSchema = z.looseObject({ reopened: z.optional(z.boolean()) });
