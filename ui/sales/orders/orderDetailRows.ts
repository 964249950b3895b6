import type { OrderDetail } from './orders.records';

export interface TicketRow {
  key: string;
  ticketId: number | null;
  code: string | null;
  orderItemId: number;
  name: string;
  price: number;
  currencyCode: string | null;
  currencySymbol: string | null;
  pdfUrl: string | null;
  checkedInAt: string | null;
}

/** One row per ticket: from the ticket details when given, else from the codes, else one per line. */
export function buildTicketRows(order: OrderDetail): TicketRow[] {
  const items = new Map((order.items ?? []).map((item) => [item.id, item]));
  const rows: TicketRow[] = [];
  for (const group of order.tickets ?? []) {
    const item = items.get(group.order_item_id);
    const common = {
      orderItemId: group.order_item_id,
      name: group.name?.trim() || item?.name || '',
      price: item?.price ?? 0,
      currencyCode: order.currency_code ?? null,
      currencySymbol: order.currency_symbol ?? null,
      pdfUrl: group.pdf_url ?? null,
    };
    const details = group.tiket_details ?? [];
    const codes = group.codes ?? [];
    if (details.length > 0) {
      for (const d of details) rows.push({ ...common, key: `tiket-${d.id}`, ticketId: d.id, code: d.code ?? null, checkedInAt: d.checked_in_at ?? null });
    } else if (codes.length > 0) {
      codes.forEach((code, i) => rows.push({ ...common, key: `item-${group.order_item_id}-${i}-${code}`, ticketId: null, code, checkedInAt: null }));
    } else {
      rows.push({ ...common, key: `item-${group.order_item_id}`, ticketId: null, code: null, checkedInAt: null });
    }
  }
  return rows;
}

/** "count × price" under the total, only for an order of one ticket line. */
export function ticketBreakdown(order: OrderDetail): { count: number; price: number } | null {
  const count = order.tickets_count ?? 0;
  const items = order.items ?? [];
  const lines = items.filter((item) => item.type === 'EventCalendar');
  if (count <= 0 || items.length === 0 || lines.length !== 1) return null;
  return { count, price: lines[0]!.price ?? 0 };
}

/** Two letters for the buyer's avatar: from the shown name, or the e-mail when the name is the placeholder. */
export function orderBuyerInitials(displayName: string, email: string | null | undefined): string {
  const base = displayName !== '—' ? displayName.trim() : (email ?? '').trim();
  if (base === '') return '—';
  const fromWords = base
    .split(/\s+/)
    .slice(0, 2)
    .map((w) => Array.from(w)[0] ?? '')
    .join('');
  return (fromWords !== '' ? fromWords : Array.from(base).slice(0, 2).join('')).toUpperCase();
}

/** A safe file name for a ticket PDF from a hint (a ticket code or name). */
export function ticketPdfFileName(hint: string | null | undefined, orderItemId: number): string {
  const raw = (hint ?? `ticket-${orderItemId}`).trim();
  let name = raw.replace(/[^A-Za-z0-9а-яА-ЯёЁ_-]+/g, '_');
  if (name === '') name = 'ticket';
  return `${Array.from(name).slice(0, 60).join('')}.pdf`;
}
