import { useTranslation } from 'react-i18next';
import { formatOrderMoney, formatRelativeTime } from '../../core/format';
import { OrderStatusBadge, type OrderListItem } from '../orders';

/** A recent order: number and buyer, tickets, total and age, and its status. */
export function OrderCard({ order, onPress }: { order: OrderListItem; onPress: (signature: string) => void }) {
  const { t } = useTranslation();
  const buyer = (order.user_name?.trim() || order.user_email?.trim() || '—');
  const details = [
    t('dashboard.ticketsCount', { count: order.tickets_count }),
    formatOrderMoney(order.amount_total, order.currency_code, order.currency_symbol),
    formatRelativeTime(order.created_at),
  ].filter((p) => p !== '');
  return (
    <button
      type="button"
      onClick={() => onPress(order.signature)}
      data-testid="dashboard-order"
      className="flex w-full items-center gap-3 rounded-2xl border border-line bg-surface p-3 text-left hover:bg-surface-secondary focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary"
    >
      <span className="min-w-0 flex-1">
        <span className="block truncate text-sm font-semibold text-ink">{`#${order.number} · ${buyer}`}</span>
        <span className="block truncate text-xs text-ink-secondary">{details.join(' · ')}</span>
      </span>
      <OrderStatusBadge statusId={order.status_id} statusName={order.status_name} />
    </button>
  );
}
