import { describe, expect, it } from 'vitest';
import { orderStatusTone, resolveOrderStatusKey } from './orderStatus';

describe('resolveOrderStatusKey', () => {
  it.each([
    ['known id wins over a contradicting name', 2, 'Cancelled', 'paid'],
    ['known id without a name', 5, null, 'awaiting_manual_payment'],
    ['unknown id falls back to the name', 9, 'Payment SUCCESS', 'paid'],
    ['refund before cancel', 10, 'cancelled and refunded', 'refunded'],
    ['russian cancelled', 11, 'Отменён', 'cancelled'],
    ['manual payment', 12, 'Manual transfer', 'awaiting_manual_payment'],
    ['new order', 13, 'Новый', 'pending'],
    ['no marker', 14, 'Archived', null],
    ['no id and no name', null, null, null],
  ] as const)('%s', (_case, id, name, key) => {
    expect(resolveOrderStatusKey(id, name)).toBe(key);
  });
});

describe('orderStatusTone', () => {
  it.each([
    ['paid', 'success'],
    ['pending', 'warning'],
    ['awaiting_manual_payment', 'warning'],
    ['cancelled', 'danger'],
    ['refunded', 'danger'],
    [null, 'neutral'],
  ] as const)('%s is %s', (key, tone) => {
    expect(orderStatusTone(key)).toBe(tone);
  });
});
