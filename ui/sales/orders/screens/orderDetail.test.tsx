import { fireEvent, screen, waitFor, within } from '@testing-library/react';
import { http, HttpResponse } from 'msw';
import { describe, expect, it } from 'vitest';
import { renderApp } from '../../../tooling/renderApp';
import { signedInScreenTests } from '../../../tooling/signedInTests';

const { server, api } = signedInScreenTests({ width: 1000 });

const ORDER = {
  number: '100012',
  status_id: 2,
  status_name: 'paid',
  created_at: '2026-12-01T10:00:00Z',
  buyer: { name: 'Ana Petrović', email: 'ana@example.com', phone: null },
  event: { uuid: 'ev1', name: 'Jazz', calendar_starts_at: null },
  tickets_count: 2,
  items: [
    { id: 1, name: 'Standard', price: 10, type: 'EventCalendar' },
    { id: 2, name: 'VIP', price: 30, type: 'EventCalendar' },
  ],
  tickets: [
    { order_item_id: 1, name: 'Standard', codes: ['ZTA'], pdf_url: null },
    { order_item_id: 2, name: 'VIP', codes: ['ZTB'], pdf_url: null },
  ],
  currency_code: 'EUR',
  amount_total: 40,
};
const STATUSES = [
  { id: 1, name: 'pending' },
  { id: 2, name: 'paid' },
  { id: 3, name: 'cancelled' },
  { id: 4, name: 'refunded' },
];

function orderService(patches: unknown[]) {
  server.use(
    http.get(api('/orders/statuses'), () => HttpResponse.json({ success: true, data: STATUSES })),
    http.get(api('/orders/sig1'), () => HttpResponse.json({ success: true, data: ORDER })),
    http.patch(api('/orders/sig1/status'), async ({ request }) => {
      patches.push(await request.json());
      return HttpResponse.json({ success: true, data: {} });
    }),
  );
}

describe('order detail', () => {
  it('"Send email" with one line sent and one refused shows one partial toast', async () => {
    orderService([]);
    server.use(
      http.post(api('/orders/sig1/order-items/1/send-ticket-email'), () => HttpResponse.json({ success: true, data: {} })),
      http.post(api('/orders/sig1/order-items/2/send-ticket-email'), () => HttpResponse.json({ success: false, message: 'No' }, { status: 422 })),
    );
    await renderApp('/orders/sig1');
    fireEvent.click(await screen.findByRole('button', { name: 'Send email' }));
    expect(await screen.findByText('Partially sent')).toBeInTheDocument();
    expect(screen.getByText('Sent 1 out of 2.')).toBeInTheDocument();
    // Two ticket lines: no "count × price" under the total.
    expect(screen.queryByText(/2 ×/)).toBeNull();
  }, 20_000);

  it('the current status sends nothing; a cancellation is asked for first and can be declined', async () => {
    const patches: unknown[] = [];
    orderService(patches);
    await renderApp('/orders/sig1');
    fireEvent.click(await screen.findByTestId('order-status'));
    let picker = await screen.findByRole('dialog', { name: 'Order status' });
    fireEvent.click(within(picker).getByRole('option', { name: 'Paid' }));
    await waitFor(() => expect(screen.queryByRole('dialog', { name: 'Order status' })).toBeNull());

    fireEvent.click(screen.getByTestId('order-status'));
    picker = await screen.findByRole('dialog', { name: 'Order status' });
    fireEvent.click(within(picker).getByRole('option', { name: 'Cancelled' }));
    const confirm = await screen.findByRole('alertdialog');
    expect(confirm).toHaveTextContent('Cancel this order?');
    fireEvent.click(within(confirm).getByRole('button', { name: 'Cancel' }));
    await waitFor(() => expect(screen.queryByRole('alertdialog')).toBeNull());
    expect(patches).toEqual([]);

    fireEvent.click(within(picker).getByRole('option', { name: 'Pending' }));
    await waitFor(() => expect(patches).toEqual([{ status_id: 1 }]));
    expect(await screen.findByText('Status updated')).toBeInTheDocument();
  });

  it('"Download PDF" without any PDF says the tickets come after payment', async () => {
    orderService([]);
    await renderApp('/orders/sig1');
    fireEvent.click(await screen.findByRole('button', { name: 'Download PDF' }));
    expect(await screen.findByText('PDF unavailable')).toBeInTheDocument();
  });
});
