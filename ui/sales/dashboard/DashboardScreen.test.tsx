import { screen, waitFor, within } from '@testing-library/react';
import { http, HttpResponse } from 'msw';
import { describe, expect, it } from 'vitest';
import { renderApp } from '../../tooling/renderApp';
import { signedInScreenTests } from '../../tooling/signedInTests';

const { server, api } = signedInScreenTests({ userName: '  Ana Marić ' });

const fail = () => HttpResponse.json({ message: 'boom' }, { status: 500 });
const ok = (data: unknown) => HttpResponse.json({ success: true, data });
const page = (data: unknown[]) => HttpResponse.json({ success: true, data, meta: { current_page: 1, last_page: 1, total: data.length }, links: {} });
const today = (tickets: number[]) =>
  ok({
    kpis: { total_revenue: 12.5 },
    series: { sales_by_day: tickets.map((n) => ({ date: '2025-06-15', revenue: 12.5, tickets_sold: n })) },
    meta: { currency_code: 'EUR', start_date: '2025-06-15', end_date: '2025-06-15' },
  });
const order = {
  signature: 'sig-1',
  number: 100042,
  user_name: '',
  user_email: 'buyer@example.com',
  amount_total: 25,
  currency_code: 'EUR',
  currency_symbol: '€',
  created_at: new Date().toISOString(),
  tickets_count: 2,
  status_id: 2,
  status_name: 'paid',
};

interface Answers {
  stats?: () => Response;
  sales?: () => Response | Promise<Response>;
  events?: () => Response;
  orders?: () => Response;
}
function service(a: Answers) {
  server.use(
    http.get(api('/events/stats'), a.stats ?? fail),
    http.get(api('/analytics/sales'), a.sales ?? fail),
    http.get(api('/events'), a.events ?? fail),
    http.get(api('/orders'), a.orders ?? fail),
  );
}
const card = (testId: string) => within(screen.getByTestId(testId));

describe('dashboard', () => {
  it('greets by the first name and fills what loaded, leaving the failed parts empty', async () => {
    service({ stats: () => ok({ total_tickets_sold: 900, currency: { code: 'EUR', symbol: '€' } }), orders: () => page([order]) });
    await renderApp('/');
    expect(await screen.findByRole('heading', { name: 'Home' })).toBeInTheDocument();
    expect(screen.getByTestId('greeting-name')).toHaveTextContent(/^Ana$/);
    expect(screen.getByRole('button', { name: 'Profile' })).toHaveTextContent('AM');
    expect(await screen.findByText('#100042 · buyer@example.com', {}, { timeout: 5000 })).toBeInTheDocument();
    expect(screen.getByText(/2 tickets · €25 ·/)).toBeInTheDocument();
    // Without today's sales: the all-time total, and no sales figure.
    expect(await card('tickets-sold').findByText('900', {}, { timeout: 5000 })).toBeInTheDocument();
    expect(card('sales-today').getByText('—')).toBeInTheDocument();
    expect(await screen.findByText('No events yet', {}, { timeout: 5000 })).toBeInTheDocument();
    expect(screen.queryByText("Couldn't load the data. Check your connection and try again.")).not.toBeInTheDocument();
  }, 20_000);

  it("counts today's tickets, 0 on a day without sales, even with a large all-time total", async () => {
    service({ stats: () => ok({ total_tickets_sold: 900 }), sales: () => today([]), events: () => page([]), orders: () => page([]) });
    await renderApp('/');
    expect(await card('sales-today').findByText('€12.50', {}, { timeout: 5000 })).toBeInTheDocument();
    expect(card('tickets-sold').getByText('0')).toBeInTheDocument();
    expect(await screen.findByText('No orders yet')).toBeInTheDocument();
  }, 20_000);

  // The start-up bench reads these marks: text painted before the figures settled must not carry
  // one, or "home painted with its data" would be read off a half-filled screen.
  it('marks the figure cards for the paint timeline only once both figure reads settled, and only the first event', async () => {
    let answerSales: () => void = () => undefined;
    const salesAnswered = new Promise<void>((r) => (answerSales = r));
    const events = [
      { uuid: 'e-1', name: 'Spring Fair', start_date: '2099-05-01' },
      { uuid: 'e-2', name: 'Summer Fair', start_date: '2099-06-01' },
    ];
    service({
      stats: () => ok({ total_tickets_sold: 900 }),
      sales: async () => (await salesAnswered, today([3])),
      events: () => page(events),
      orders: () => page([]),
    });
    await renderApp('/');
    await card('tickets-sold').findByText('900', {}, { timeout: 5000 });
    const early = card('sales-today').getByText('—');
    expect(document.querySelector('[elementtiming="home-figures"]')).toBeNull();

    answerSales();
    await waitFor(() => expect(card('sales-today').getByText('€12.50')).toHaveAttribute('elementtiming', 'home-figures'), { timeout: 5000 });
    expect(card('tickets-sold').getByText('3')).toBeInTheDocument();
    // Drawn afresh: a node painted before the answer would keep its earlier paint time.
    expect(early).not.toBeInTheDocument();

    const marked = await screen.findAllByText('Spring Fair', {}, { timeout: 5000 });
    expect(marked.filter((e) => e.getAttribute('elementtiming') === 'home-event')).toHaveLength(1);
    expect(document.querySelectorAll('[elementtiming="home-event"]')).toHaveLength(1);
  }, 20_000);

  it('shows the error block only when all four reads failed', async () => {
    service({});
    await renderApp('/');
    expect(await screen.findByText("Couldn't load the data. Check your connection and try again.", {}, { timeout: 8000 })).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Retry' })).toBeInTheDocument();
  }, 20_000);
});
