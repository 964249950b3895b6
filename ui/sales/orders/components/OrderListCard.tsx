import { useTranslation } from 'react-i18next';
import { formatOrderMoney, formatRelativeTime } from '../../../core/format';
import { OrderStatusBadge } from '../OrderStatusBadge';
import type { OrderListItem } from '../orders.records';

/** One order of the list: number, buyer and event at the left; total, status and age at the right. */
export function OrderListCard({ order, selected = false, onPress }: { order: OrderListItem; selected?: boolean; onPress: (order: OrderListItem) => void }) {
  const { t } = useTranslation();
  const tickets = t('orders.ticketsCount', { count: order.tickets_count });
  const eventName = order.event?.name?.trim();
  return (
    <button
      type="button"
      onClick={() => onPress(order)}
      aria-current={selected ? 'true' : undefined}
      data-order={order.signature}
      className={`flex w-full items-start justify-between gap-3 rounded-2xl border bg-surface p-4 text-left hover:bg-surface-secondary focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary ${
        selected ? 'border-primary ring-1 ring-primary' : 'border-line'
      }`}
    >
      <span className="flex min-w-0 flex-col gap-0.5">
        <span className="text-sm font-semibold text-ink">#{order.number}</span>
        <span className="truncate text-sm text-ink">{order.user_name?.trim() || '—'}</span>
        {order.user_email && <span className="truncate text-xs text-ink-secondary">{order.user_email}</span>}
        <span className="truncate text-xs text-ink-secondary">{eventName ? `${eventName} · ${tickets}` : tickets}</span>
      </span>
      <span className="flex shrink-0 flex-col items-end gap-1">
        <span className="text-sm font-semibold text-ink">{formatOrderMoney(order.amount_total, order.currency_code, order.currency_symbol)}</span>
        <OrderStatusBadge statusId={order.status_id} statusName={order.status_name} />
        <span className="text-xs text-ink-secondary">{formatRelativeTime(order.created_at)}</span>
      </span>
    </button>
  );
}
