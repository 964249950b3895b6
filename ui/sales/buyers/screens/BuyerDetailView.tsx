import { useNavigate } from '@tanstack/react-router';
import { useState, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { Icon, SectionState, Spinner, StatusBadge } from '../../../core/components';
import { formatOrderMoney, formatRelativeTime, formatShortDateTime } from '../../../core/format';
import { SalesIcon, type SalesIconName } from '../../components/SalesIcon';
import { OrderStatusBadge } from '../../orders';
import { contactHref, type ContactAction } from '../../../core/links';
import { avatarColor, buyerInitials } from '../buyerRules';
import { useBuyerDetail } from '../buyers.queries';

const ACTION_ICONS: Record<ContactAction, SalesIconName> = { email: 'mail', call: 'phone', sms: 'message-square', whatsapp: 'message-circle' };

/**
 * A contact action as a plain link: a browser opens it itself, and the desktop Host hands
 * clicked mail, phone and web links to the system and tells the user when nothing opened them.
 */
function ContactLink({ action, value, label }: { action: ContactAction; value: string; label: string }) {
  const href = contactHref(action, value);
  if (!href) return null;
  const web = href.startsWith('https:');
  return (
    <a
      href={href}
      target={web ? '_blank' : undefined}
      rel={web ? 'noopener noreferrer' : undefined}
      data-contact={action}
      className="flex min-w-[72px] flex-1 flex-col items-center gap-1 rounded-2xl bg-surface-secondary px-3 py-3 text-sm font-semibold text-ink hover:bg-line focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary"
    >
      <SalesIcon name={ACTION_ICONS[action]} size={20} />
      {label}
    </a>
  );
}

function Pager({ current, last, busy, onChange }: { current: number; last: number; busy: boolean; onChange: (page: number) => void }) {
  const { t } = useTranslation();
  if (last <= 1) return null;
  const button = 'rounded-full px-3 py-1.5 text-sm font-semibold text-primary hover:bg-surface-secondary disabled:opacity-40';
  return (
    <div className="flex items-center justify-between pt-1">
      <button type="button" className={button} disabled={busy || current <= 1} onClick={() => onChange(current - 1)}>
        {t('buyerDetail.pagination.prev')}
      </button>
      <span className="text-sm text-ink-secondary">{t('buyerDetail.pagination.position', { current, last })}</span>
      <button type="button" className={button} disabled={busy || current >= last} onClick={() => onChange(current + 1)}>
        {t('buyerDetail.pagination.next')}
      </button>
    </div>
  );
}

function Section({ title, children }: { title: string; children: ReactNode }) {
  return (
    <section className="flex flex-col gap-2">
      <h3 className="text-base font-semibold text-ink">{title}</h3>
      {children}
    </section>
  );
}

/** One buyer: contacts with their actions, order statistics, and the paged orders and tickets. */
export function BuyerDetailView({ participantKey, onBack, embedded = false }: { participantKey: string; onBack?: () => void; embedded?: boolean }) {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const [ordersPage, setOrdersPage] = useState(1);
  const [ticketsPage, setTicketsPage] = useState(1);
  const card = useBuyerDetail(participantKey, { ordersPage, ticketsPage, perPage: 20 });
  const openOrder = (signature: string) => void navigate({ to: '/orders/$signature', params: { signature } });

  let body: ReactNode;
  if (card.data === undefined && card.isLoading) {
    body = (
      <div className="flex justify-center py-10" role="status" aria-label={t('common.loading')}>
        <Spinner size={28} />
      </div>
    );
  } else if (!card.data) {
    body = <SectionState icon="alert-triangle" title={t('common.error')} description={t('buyerDetail.error.description')} actionLabel={t('common.retry')} onActionPress={() => void card.refetch()} />;
  } else {
    const b = card.data;
    const shown = (b.name ?? '').trim() || (b.email ?? '').trim() || t('buyerDetail.unnamed');
    const email = (b.email ?? '').trim();
    const phone = (b.phone ?? '').trim();
    const lastOrder = b.orders[0]?.created_at;
    body = (
      <div className="flex flex-col gap-6">
        <div className="flex flex-col items-center gap-2 text-center">
          <span className="flex h-20 w-20 items-center justify-center rounded-full text-2xl font-semibold text-white" style={{ background: avatarColor(shown) }}>
            {buyerInitials(b.name, b.email)}
          </span>
          <h2 className="text-2xl font-bold text-ink">{shown}</h2>
          {lastOrder && <p className="text-sm text-ink-secondary">{t('buyerDetail.lastOrderAgo', { time: formatRelativeTime(lastOrder) })}</p>}
        </div>
        {(email !== '' || phone !== '') && (
          <div className="flex flex-wrap gap-2">
            {email !== '' && <ContactLink action="email" value={email} label={t('buyerDetail.actions.email')} />}
            {phone !== '' && <ContactLink action="call" value={phone} label={t('buyerDetail.actions.call')} />}
            {phone !== '' && <ContactLink action="sms" value={phone} label={t('buyerDetail.actions.sms')} />}
            {phone !== '' && <ContactLink action="whatsapp" value={phone} label={t('buyerDetail.actions.whatsapp')} />}
          </div>
        )}
        <Section title={t('buyerDetail.contactsTitle')}>
          <dl className="flex flex-col divide-y divide-line rounded-2xl border border-line">
            {(
              [
                ['email', t('buyerDetail.contact.email'), email],
                ['call', t('buyerDetail.contact.phone'), phone],
              ] as const
            ).map(([action, label, value]) => (
              <div key={action} className="flex items-center justify-between gap-3 px-4 py-3">
                <dt className="text-sm text-ink-secondary">{label}</dt>
                <dd className="min-w-0 truncate text-sm">
                  {value !== '' ? (
                    <a href={contactHref(action, value) ?? undefined} className="font-semibold text-primary hover:underline">
                      {value}
                    </a>
                  ) : (
                    '—'
                  )}
                </dd>
              </div>
            ))}
          </dl>
        </Section>
        <Section title={t('buyerDetail.statsTitle')}>
          <div className="flex items-center justify-between rounded-2xl bg-surface-secondary px-4 py-3">
            <span className="text-sm text-ink-secondary">{t('buyerDetail.totalOrders')}</span>
            <span className="text-lg font-bold text-ink">{b.stats.orders_count}</span>
          </div>
          <div className="grid gap-2 desktop:grid-cols-2">
            {b.stats.by_currency.map((c) => (
              <div key={c.currency_code ?? '-'} className="flex flex-col gap-0.5 rounded-2xl border border-line p-4">
                <span className="text-xs font-semibold text-ink-secondary">{c.currency_code ?? ''}</span>
                <span className="text-xl font-bold text-ink">{formatOrderMoney(c.total_amount, c.currency_code, c.currency_symbol)}</span>
                <span className="text-xs text-ink-secondary">{t('buyerDetail.ordersInCurrency', { count: c.orders_count })}</span>
                <span className="text-xs text-ink-secondary">
                  {t('buyerDetail.avgOrder', { value: formatOrderMoney(c.average_order_amount, c.currency_code, c.currency_symbol) })}
                </span>
              </div>
            ))}
          </div>
        </Section>
        <Section title={t('buyerDetail.ordersTitle')}>
          {b.orders.length === 0 ? (
            <SectionState icon="inbox" title={t('buyerDetail.emptyOrdersTitle')} description={t('buyerDetail.emptyOrdersDescription')} />
          ) : (
            <ul className="flex flex-col gap-2">
              {b.orders.map((o) => (
                <li key={o.id}>
                  <button type="button" onClick={() => openOrder(o.signature)} className="flex w-full items-center gap-3 rounded-2xl border border-line p-3 text-left hover:bg-surface-secondary">
                    <span className="flex min-w-0 flex-1 flex-col">
                      <span className="text-sm font-semibold text-ink">#{o.number}</span>
                      <span className="text-xs text-ink-secondary">{formatShortDateTime(o.created_at)}</span>
                    </span>
                    <span className="text-sm font-semibold text-ink">{formatOrderMoney(o.amount_total, o.currency_code, o.currency_symbol)}</span>
                    <OrderStatusBadge statusId={o.status_id} statusName={o.status_name} />
                    <Icon name="chevron-right" size={16} />
                  </button>
                </li>
              ))}
            </ul>
          )}
          <Pager current={b.orders_meta.current_page} last={b.orders_meta.last_page} busy={card.isFetching} onChange={setOrdersPage} />
        </Section>
        <Section title={t('buyerDetail.ticketsTitle')}>
          {b.tickets.length === 0 ? (
            <SectionState icon="tag" title={t('buyerDetail.emptyTicketsTitle')} description={t('buyerDetail.emptyTicketsDescription')} />
          ) : (
            <ul className="flex flex-col gap-2">
              {b.tickets.map((ticket) => {
                const itemName = ticket.item_name?.trim() || t('buyerDetail.ticketItemFallback');
                const sub = [itemName, ticket.order_number !== null && ticket.order_number !== undefined ? `#${ticket.order_number}` : ''].filter((p) => p !== '').join(' · ');
                const badge = ticket.is_cancelled ? (
                  <StatusBadge tone="danger" label={t('buyerDetail.ticket.cancelled')} />
                ) : ticket.is_checked_in ? (
                  <StatusBadge tone="success" label={t('buyerDetail.ticket.used')} />
                ) : (
                  <StatusBadge tone="neutral" label={t('buyerDetail.ticket.unused')} />
                );
                const content = (
                  <>
                    <span className="flex min-w-0 flex-1 flex-col">
                      <span className="truncate font-mono text-sm font-semibold text-ink">{ticket.code ?? itemName}</span>
                      <span className="truncate text-xs text-ink-secondary">{sub}</span>
                    </span>
                    {badge}
                  </>
                );
                const signature = ticket.order_signature;
                return (
                  <li key={ticket.id}>
                    {signature ? (
                      <button type="button" onClick={() => openOrder(signature)} className="flex w-full items-center gap-3 rounded-2xl border border-line p-3 text-left hover:bg-surface-secondary">
                        {content}
                      </button>
                    ) : (
                      <div className="flex items-center gap-3 rounded-2xl border border-line p-3">{content}</div>
                    )}
                  </li>
                );
              })}
            </ul>
          )}
          <Pager current={b.tickets_meta.current_page} last={b.tickets_meta.last_page} busy={card.isFetching} onChange={setTicketsPage} />
        </Section>
      </div>
    );
  }
  return (
    <div className={`mx-auto flex w-full max-w-2xl flex-col gap-4 ${embedded ? 'p-6' : 'p-4 desktop:p-6'}`} data-testid="buyer-card">
      {onBack && !embedded && (
        <button type="button" aria-label={t('common.back')} onClick={onBack} className="flex h-10 w-10 items-center justify-center rounded-full hover:bg-surface-secondary">
          <Icon name="arrow-left" size={22} />
        </button>
      )}
      {body}
    </div>
  );
}
