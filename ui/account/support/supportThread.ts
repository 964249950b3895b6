import type { SupportMessage } from './support.records';

/** "#T-" and the id padded to four digits; longer ids are shown whole. */
export function formatTicketCode(id: number): string {
  return `#T-${String(id).padStart(4, '0')}`;
}

export const isOrganizerMessage = (message: Pick<SupportMessage, 'sender'>) => message.sender === 'organizer';

export type ThreadItem = { kind: 'divider'; date: string; key: string } | { kind: 'message'; message: SupportMessage; key: string };

/**
 * The thread with a date divider before each message whose calendar date (as the service
 * wrote it) differs from the previous dated message's; an undated message gets none.
 */
export function threadItems(messages: readonly SupportMessage[]): ThreadItem[] {
  const items: ThreadItem[] = [];
  let lastDate: string | null = null;
  for (const message of messages) {
    const date = message.created_at ? message.created_at.slice(0, 10) : null;
    if (date && date !== lastDate) {
      items.push({ kind: 'divider', date: message.created_at!, key: `d-${date}-${message.id}` });
      lastDate = date;
    }
    items.push({ kind: 'message', message, key: `m-${message.id}` });
  }
  return items;
}

export const MAX_TICKET_SUBJECT = 255;
export const MAX_TICKET_MESSAGE = 20000;

/** The new-ticket form's problems, per field, as translation keys. */
export function validateTicket(subject: string, body: string): { subject?: 'subjectRequired' | 'subjectMax'; body?: 'bodyRequired' | 'bodyMax' } {
  const out: { subject?: 'subjectRequired' | 'subjectMax'; body?: 'bodyRequired' | 'bodyMax' } = {};
  const s = subject.trim();
  const b = body.trim();
  if (s.length < 1) out.subject = 'subjectRequired';
  else if (Array.from(s).length > MAX_TICKET_SUBJECT) out.subject = 'subjectMax';
  if (b.length < 1) out.body = 'bodyRequired';
  else if (Array.from(b).length > MAX_TICKET_MESSAGE) out.body = 'bodyMax';
  return out;
}
