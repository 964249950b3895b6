import { useTranslation } from 'react-i18next';
import { StatusBadge } from '../../../core/components';
import { formatRelativeTime } from '../../../core/format';
import type { SupportTicket } from '../support.records';
import { formatTicketCode, isOrganizerMessage } from '../supportThread';

export function SupportTicketCard({ ticket, onPress }: { ticket: SupportTicket; onPress: (ticket: SupportTicket) => void }) {
  const { t } = useTranslation();
  const closed = ticket.status === 'closed';
  const when = ticket.updated_at ? formatRelativeTime(ticket.updated_at) : '';
  const unread = ticket.unread_staff_count > 0;
  return (
    <button
      type="button"
      onClick={() => onPress(ticket)}
      data-testid="support-ticket"
      data-unread={unread}
      className={`flex w-full flex-col gap-1.5 rounded-2xl border border-line p-4 text-left focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary ${
        closed ? 'bg-surface-secondary text-ink-secondary' : 'bg-surface text-ink hover:bg-surface-secondary'
      }`}
    >
      <span className="flex items-center gap-2">
        {unread && <span className="h-2 w-2 shrink-0 rounded-full bg-primary" aria-label={t('support.unreadLabel')} />}
        <span className="flex-1 text-sm font-bold">{formatTicketCode(ticket.id)}</span>
        {when && <span className="text-xs text-ink-secondary">{when}</span>}
      </span>
      <span className="line-clamp-2 text-sm font-medium">{ticket.subject}</span>
      {ticket.last_message && (
        <span className="line-clamp-2 text-xs text-ink-secondary">
          {isOrganizerMessage(ticket.last_message) ? t('support.preview.you') : t('support.preview.staff')}: «{ticket.last_message.body}»
        </span>
      )}
      {closed && (
        <span>
          <StatusBadge tone="success" label={t('support.status.resolved')} />
        </span>
      )}
    </button>
  );
}
