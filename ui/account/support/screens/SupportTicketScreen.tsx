import { useEffect, useRef, useState, type KeyboardEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { SectionState, Spinner, StatusBadge, useConfirmDialog } from '../../../core/components';
import { errorText } from '../../../core/api';
import { formatClockTime, formatShortDate } from '../../../core/format';
import { FullPage } from '../../../core/layout';
import { toast } from '../../../core/toast';
import { CareIcon } from '../../reviews/components/CareIcon';
import { useCloseSupportTicket, useSendSupportMessage, useSupportTicket } from '../support.queries';
import type { SupportMessage, SupportTicketDetail } from '../support.records';
import { formatTicketCode, isOrganizerMessage, MAX_TICKET_MESSAGE, threadItems } from '../supportThread';

/** One ticket's conversation with the staff, the way to close it, and the composer. */
export function SupportTicketScreen({ uuid }: { uuid: string }) {
  const { t } = useTranslation();
  const query = useSupportTicket(uuid);
  const ticket = query.data ?? null;
  const title = ticket ? formatTicketCode(ticket.id) : t('support.title');
  const actions = ticket ? (
    <StatusBadge tone={ticket.status === 'closed' ? 'success' : 'warning'} label={t(ticket.status === 'closed' ? 'support.status.closed' : 'support.status.open')} />
  ) : null;

  let body;
  if (query.data === undefined && query.isPending) {
    body = (
      <div className="flex flex-1 items-center justify-center">
        <Spinner size={28} label={t('common.loading')} />
      </div>
    );
  } else if (!ticket) {
    body = (
      <div className="p-6">
        <SectionState icon="alert-triangle" title={t('common.error')} description={t('support.error.description')} actionLabel={t('common.retry')} onActionPress={() => void query.refetch()} />
      </div>
    );
  } else {
    body = <Thread uuid={uuid} ticket={ticket} />;
  }
  return (
    <FullPage title={title} fallback="/support" actions={actions}>
      <div className="flex h-full min-h-0 flex-col">
        {ticket?.subject && <p className="truncate border-b border-line px-6 py-2 text-sm text-ink-secondary">{ticket.subject}</p>}
        {body}
      </div>
    </FullPage>
  );
}

function Thread({ uuid, ticket }: { uuid: string; ticket: SupportTicketDetail }) {
  const { t } = useTranslation();
  const { confirm, dialog } = useConfirmDialog();
  const close = useCloseSupportTicket(uuid);
  const send = useSendSupportMessage(uuid);
  const [text, setText] = useState('');
  const end = useRef<HTMLDivElement>(null);
  const count = ticket.messages.length;
  const closed = ticket.status === 'closed';

  useEffect(() => {
    if (count === 0) return;
    const frame = requestAnimationFrame(() => end.current?.scrollIntoView?.({ behavior: 'smooth', block: 'end' }));
    return () => cancelAnimationFrame(frame);
  }, [count]);

  const doSend = () => {
    const body = text.trim();
    if (!body || send.isPending) return;
    send.mutate(
      { body },
      {
        onSuccess: ({ reopened }) => {
          setText('');
          if (reopened) toast.show({ type: 'info', text1: t('support.toast.reopenedTitle'), text2: t('support.toast.reopenedBody') });
        },
        onError: (error) => toast.show({ type: 'error', text1: t('support.toast.sendFailedTitle'), text2: errorText(error, t('support.toast.sendFailedBody')) }),
      },
    );
  };
  const onKeyDown = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    // Enter sends; Shift+Enter starts a new line, as in every chat.
    if (event.key === 'Enter' && !event.shiftKey && !event.nativeEvent.isComposing) {
      event.preventDefault();
      doSend();
    }
  };
  const askClose = () => {
    if (close.isPending) return;
    confirm({
      title: t('support.closeConfirmTitle'),
      message: t('support.closeConfirmBody'),
      buttons: [
        { text: t('common.cancel'), style: 'cancel' },
        {
          text: t('support.closeConfirmAction'),
          style: 'destructive',
          onPress: () =>
            close.mutate(undefined, {
              onSuccess: () => toast.show({ type: 'success', text1: t('support.toast.closedTitle'), text2: t('support.toast.closedBody') }),
              onError: (error) =>
                toast.show({ type: 'error', text1: t('support.toast.closeFailedTitle'), text2: errorText(error, t('support.toast.closeFailedBody')) }),
            }),
        },
      ],
    });
  };

  return (
    <>
      <div className="min-h-0 flex-1 overflow-y-auto px-6 py-4" role="log" aria-label={t('support.title')}>
        <div className="mx-auto flex max-w-2xl flex-col gap-2">
          {count === 0 ? (
            <SectionState iconElement={<CareIcon name="message-circle" size={22} className="mb-1 text-ink-secondary" />} title={t('support.empty.chatTitle')} description={t('support.empty.chatDescription')} />
          ) : (
            threadItems(ticket.messages).map((item) =>
              item.kind === 'divider' ? (
                <p key={item.key} className="my-2 self-center rounded-full bg-surface-secondary px-3 py-1 text-xs text-ink-secondary">
                  {formatShortDate(item.date)}
                </p>
              ) : (
                <Bubble key={item.key} message={item.message} />
              ),
            )
          )}
          {!closed && count > 0 && (
            <button type="button" onClick={askClose} disabled={close.isPending} className="mt-3 self-center text-sm text-ink-secondary underline hover:text-ink">
              {close.isPending ? t('support.closing') : t('support.closeAction')}
            </button>
          )}
          <div ref={end} />
        </div>
      </div>
      <div className="border-t border-line bg-surface px-6 py-3">
        <div className="mx-auto flex max-w-2xl items-end gap-2">
          <textarea
            value={text}
            maxLength={MAX_TICKET_MESSAGE}
            onChange={(e) => setText(e.target.value)}
            onKeyDown={onKeyDown}
            placeholder={t('support.inputPlaceholder')}
            aria-label={t('support.inputPlaceholder')}
            rows={1}
            className="max-h-[120px] min-h-[44px] flex-1 resize-none overflow-y-auto rounded-2xl border border-line bg-surface-secondary px-4 py-2.5 text-sm text-ink focus:border-primary focus:outline-none"
          />
          <button
            type="button"
            aria-label={t('support.send')}
            onClick={doSend}
            disabled={text.trim() === '' || send.isPending}
            className="flex h-11 w-11 shrink-0 items-center justify-center rounded-full bg-primary text-white focus-visible:outline focus-visible:outline-2 focus-visible:outline-offset-2 focus-visible:outline-primary disabled:bg-line disabled:text-ink-tertiary"
          >
            {send.isPending ? <Spinner tone="light" size={18} /> : <CareIcon name="send" size={18} />}
          </button>
        </div>
      </div>
      {dialog}
    </>
  );
}

function Bubble({ message }: { message: SupportMessage }) {
  const own = isOrganizerMessage(message);
  const time = message.created_at ? formatClockTime(message.created_at) : '';
  return (
    <div className={`flex items-end gap-2 ${own ? 'justify-end' : 'justify-start'}`} data-testid="support-message" data-sender={own ? 'organizer' : 'staff'}>
      {!own && <span className="flex h-8 w-8 shrink-0 items-center justify-center rounded-full bg-primary-tint text-xs font-semibold text-primary">ZE</span>}
      <div className={`max-w-[80%] rounded-2xl px-3 py-2 ${own ? 'bg-primary text-white' : 'border border-line bg-surface text-ink'}`}>
        <p className="whitespace-pre-wrap break-words text-sm">{message.body}</p>
        {time && <p className={`mt-1 text-right text-[11px] ${own ? 'text-white/80' : 'text-ink-secondary'}`}>{time}</p>}
      </div>
    </div>
  );
}
