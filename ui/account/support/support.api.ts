import { apiGet, apiPost, buildQuery, segment } from '../../core/api';
import type { Paged } from '../../core/list';
import {
  createdTicketSchema,
  sentMessageSchema,
  supportTicketPageSchema,
  supportUnreadSchema,
  ticketAnswerSchema,
  type SupportTicket,
  type SupportTicketDetail,
  type SupportUnread,
  type TicketStatus,
} from './support.records';

export const SUPPORT_PAGE_SIZE = 20;

export const supportApi = {
  async unreadCount(): Promise<SupportUnread> {
    return supportUnreadSchema.parse(await apiGet('/support/unread-count'));
  },
  async list(status: TicketStatus, page: number): Promise<Paged<SupportTicket>> {
    const answer = supportTicketPageSchema.parse(await apiGet(`/support/tickets${buildQuery({ page, per_page: SUPPORT_PAGE_SIZE, status })}`));
    return { data: answer.tickets, meta: answer.meta };
  },
  async detail(uuid: string): Promise<SupportTicketDetail | null> {
    return ticketAnswerSchema.parse(await apiGet(`/support/tickets/${segment(uuid)}`)).ticket ?? null;
  },
  async create(ticket: { subject: string; body: string }): Promise<{ uuid: string }> {
    return createdTicketSchema.parse(await apiPost('/support/tickets', ticket)).ticket;
  },
  async sendMessage(uuid: string, message: { body: string }): Promise<{ reopened: boolean }> {
    const answer = sentMessageSchema.parse(await apiPost(`/support/tickets/${segment(uuid)}/messages`, message));
    return { reopened: answer.reopened === true };
  },
  async close(uuid: string): Promise<void> {
    await apiPost(`/support/tickets/${segment(uuid)}/close`);
  },
};
