import type { StatusTone } from '../../core/components';

export type OrderStatusKey = 'pending' | 'paid' | 'cancelled' | 'refunded' | 'awaiting_manual_payment';

const KNOWN_IDS: Record<number, OrderStatusKey> = {
  1: 'pending',
  2: 'paid',
  3: 'cancelled',
  4: 'refunded',
  5: 'awaiting_manual_payment',
};

// The first row with a marker in the name wins, so a name with several markers ("cancelled
// and refunded") resolves the same way on every screen.
const NAME_MARKERS: readonly (readonly [OrderStatusKey, readonly string[]])[] = [
  ['paid', ['paid', 'success', 'оплач', 'оплачен']],
  ['refunded', ['refund', 'возвр']],
  ['cancelled', ['cancel', 'отмен']],
  ['awaiting_manual_payment', ['awaiting', 'manual', 'ручной']],
  ['pending', ['pending', 'ожида', 'новый', 'new']],
];

/** The status key of an order: the known ids first, then markers in the service's status name. */
export function resolveOrderStatusKey(statusId: number | null | undefined, statusName?: string | null): OrderStatusKey | null {
  if (statusId !== null && statusId !== undefined) {
    const known = KNOWN_IDS[statusId];
    if (known) return known;
  }
  const name = (statusName ?? '').toLowerCase();
  if (name === '') return null;
  for (const [key, markers] of NAME_MARKERS) {
    if (markers.some((marker) => name.includes(marker))) return key;
  }
  return null;
}

export function orderStatusTone(key: OrderStatusKey | null): StatusTone {
  switch (key) {
    case 'paid':
      return 'success';
    case 'pending':
    case 'awaiting_manual_payment':
      return 'warning';
    case 'cancelled':
    case 'refunded':
      return 'danger';
    default:
      return 'neutral';
  }
}
