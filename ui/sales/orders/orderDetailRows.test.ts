import { describe, expect, it } from 'vitest';
import { buildTicketRows, orderBuyerInitials, ticketBreakdown, ticketPdfFileName } from './orderDetailRows';
import type { OrderDetail } from './orders.records';

const order = (over: Partial<OrderDetail>): OrderDetail => ({ number: '1', status_id: 2, currency_code: 'EUR', ...over });

describe('buildTicketRows', () => {
  it('three codes without details give three rows keyed by index', () => {
    const rows = buildTicketRows(
      order({ items: [{ id: 7, name: 'VIP', price: 80, type: 'EventCalendar' }], tickets: [{ order_item_id: 7, name: ' ', codes: ['A', 'B', 'C'], pdf_url: 'u' }] }),
    );
    expect(rows.map((r) => [r.key, r.code, r.name, r.price, r.pdfUrl])).toEqual([
      ['item-7-0-A', 'A', 'VIP', 80, 'u'],
      ['item-7-1-B', 'B', 'VIP', 80, 'u'],
      ['item-7-2-C', 'C', 'VIP', 80, 'u'],
    ]);
  });

  it('details win over codes and carry their check-in time', () => {
    const rows = buildTicketRows(
      order({
        tickets: [{ order_item_id: 3, name: 'Standard', codes: ['X', 'Y'], tiket_details: [{ id: 11, code: 'X', checked_in_at: '2026-12-01T10:00:00Z' }] }],
      }),
    );
    expect(rows).toMatchObject([{ key: 'tiket-11', code: 'X', checkedInAt: '2026-12-01T10:00:00Z', price: 0, name: 'Standard' }]);
  });

  it('a line without codes is one row without a code', () => {
    expect(buildTicketRows(order({ tickets: [{ order_item_id: 4, codes: [] }] }))).toMatchObject([{ key: 'item-4', code: null, name: '' }]);
  });
});

describe('ticketBreakdown', () => {
  const line = (id: number, type = 'EventCalendar') => ({ id, name: 'T', price: 12.5, type });
  it.each<[string, Partial<OrderDetail>, { count: number; price: number } | null]>([
    ['one ticket line', { tickets_count: 3, items: [line(1)] }, { count: 3, price: 12.5 }],
    ['two ticket lines show none', { tickets_count: 3, items: [line(1), line(2)] }, null],
    ['a ticket line beside a fee still shows', { tickets_count: 2, items: [line(1), line(2, 'Fee')] }, { count: 2, price: 12.5 }],
    ['no tickets', { tickets_count: 0, items: [line(1)] }, null],
  ])('%s', (_case, over, expected) => {
    expect(ticketBreakdown(order(over))).toEqual(expected);
  });
});

describe('orderBuyerInitials', () => {
  it.each([
    ['three words: two letters', 'ana maria petrović', null, 'AM'],
    ['no name: the e-mail', '—', 'jelena@example.com', 'J'],
    ['neither', '—', null, '—'],
  ])('%s', (_case, name, email, initials) => {
    expect(orderBuyerInitials(name, email)).toBe(initials);
  });
});

describe('ticketPdfFileName', () => {
  it.each([
    ['a code as it is', 'ZT07X43WB81Q1ND', 1, 'ZT07X43WB81Q1ND.pdf'],
    ['only punctuation becomes one underscore', '!!! ...', 1, '_.pdf'],
    ['empty gives ticket', '   ', 1, 'ticket.pdf'],
    ['no hint names the order item', null, 42, 'ticket-42.pdf'],
    ['Cyrillic stays', 'Билет VIP', 1, 'Билет_VIP.pdf'],
    ['cut to sixty characters', 'a'.repeat(70), 1, `${'a'.repeat(60)}.pdf`],
  ])('%s', (_case, hint, item, name) => {
    expect(ticketPdfFileName(hint, item)).toBe(name);
  });
});
