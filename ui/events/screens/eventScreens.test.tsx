import { act, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { http, HttpResponse } from 'msw';
import { setupServer } from 'msw/node';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { useAuthStore } from '../../core/auth';
import { env } from '../../core/env';
import { i18n } from '../../core/i18n';
import { queryClient } from '../../core/query/queryClient';
import { renderApp, setWindowWidth } from '../../tooling/renderApp';
import type { Event } from '../events.records';

const server = setupServer();
beforeAll(() => server.listen({ onUnhandledRequest: 'bypass' }));
afterEach(() => {
  server.resetHandlers();
  queryClient.clear();
});
afterAll(() => server.close());
beforeEach(async () => {
  useAuthStore.setState({ status: 'unknown', user: null, organizer: null });
  window.localStorage.setItem('zentia.secure.zentia.auth.access_token', 'tok');
  window.localStorage.setItem('zentia.app.zentia.auth.user', JSON.stringify({ id: 1, name: 'Ana', email: 'ana@zentia.test' }));
  setWindowWidth(1280);
  // jsdom lays nothing out; the virtualised list needs a window of rows to draw.
  vi.spyOn(HTMLElement.prototype, 'clientHeight', 'get').mockReturnValue(600);
  vi.spyOn(HTMLElement.prototype, 'clientWidth', 'get').mockReturnValue(800);
  await i18n.changeLanguage('en');
});

const api = (path: string) => `${env.apiBaseUrl}${path}`;
const DAY = 86_400_000;
const rows = (from: number, count: number, over: Partial<Event> = {}) =>
  Array.from({ length: count }, (_, i) => ({ uuid: `e${from + i}`, name: `Event ${from + i}`, organizer_publish_status: true, ...over }));

/** A list service: one-row pages answer the counts, the rest is `pageFor`. */
function listService(pageFor: (params: URLSearchParams) => Response | Promise<Response>, seen: string[] = []) {
  server.use(
    http.get(api('/events'), ({ request }) => {
      const params = new URL(request.url).searchParams;
      if (params.get('per_page') === '1') {
        return HttpResponse.json({ success: true, data: [], meta: { current_page: 1, last_page: 1, total: 7 }, links: {} });
      }
      seen.push(params.toString());
      return pageFor(params);
    }),
  );
  return seen;
}
const pageOf = (data: unknown[], current: number, last: number) =>
  HttpResponse.json({ success: true, data, meta: { current_page: current, last_page: last, total: 40 }, links: {} });

describe('events list', () => {
  it('shows the error block with Retry when the first page fails, and loads after Retry', async () => {
    let fail = true;
    listService(() => (fail ? HttpResponse.json({ message: 'boom' }, { status: 500 }) : pageOf(rows(1, 2), 1, 1)));
    await renderApp('/events');
    expect(await screen.findByText("Couldn't load the list. Check your connection and try again.", {}, { timeout: 5000 })).toBeInTheDocument();
    fail = false;
    fireEvent.click(screen.getByRole('button', { name: 'Retry' }));
    expect(await screen.findByRole('button', { name: /Event 1/ })).toBeInTheDocument();
  });

  it('keeps the loaded rows when the second page fails', async () => {
    listService((params) => (params.get('page') === '2' ? HttpResponse.json({ message: 'boom' }, { status: 500 }) : pageOf(rows(1, 3), 1, 2)));
    await renderApp('/events');
    expect(await screen.findByRole('button', { name: /Event 1/ })).toBeInTheDocument();
    // jsdom has no layout: the short first page counts as scrolled to the end.
    expect(await screen.findByRole('button', { name: 'Retry' }, { timeout: 5000 })).toBeInTheDocument();
    expect(screen.getByRole('button', { name: /Event 3/ })).toBeInTheDocument();
    expect(screen.queryByText("Couldn't load the list. Check your connection and try again.")).not.toBeInTheDocument();
  });

  it('searches the trimmed text once typing pauses, and says when nothing matched', async () => {
    const seen = listService((params) => (params.get('search') ? pageOf([], 1, 1) : pageOf(rows(1, 2), 1, 1)));
    await renderApp('/events');
    await screen.findByRole('button', { name: /Event 1/ });
    const field = screen.getByRole('searchbox', { name: 'Search by name' });
    fireEvent.change(field, { target: { value: '  ja' } });
    fireEvent.change(field, { target: { value: '  jazz ' } });
    expect(await screen.findByText('Nothing found')).toBeInTheDocument();
    expect(screen.getByText('No events match "jazz". Try a different filter or query.')).toBeInTheDocument();
    expect(seen.filter((q) => q.includes('search='))).toEqual(['search=jazz&page=1&per_page=20&sort=start_date']);
    expect(screen.queryByRole('button', { name: 'Create First Event' })).not.toBeInTheDocument();
  });

  it('offers to create the first event when there are none', async () => {
    listService(() => pageOf([], 1, 1));
    const { router } = await renderApp('/events');
    fireEvent.click(await screen.findByRole('button', { name: 'Create First Event' }));
    await waitFor(() => expect(router.state.location.pathname).toBe('/events/create'));
  });

  it('marks every row Archived under the Archive filter, sold tickets or not', async () => {
    listService((params) =>
      params.get('status') === 'archive'
        ? pageOf(rows(1, 2, { stats: { tickets_total: 100, tickets_sold: 40 } }), 1, 1)
        : pageOf(rows(1, 1, { start_date: new Date(Date.now() + 3 * DAY).toISOString(), stats: { tickets_total: 200, tickets_sold: 250 } }), 1, 1),
    );
    await renderApp('/events');
    const row = await screen.findByRole('button', { name: /Event 1/ });
    expect(row).toHaveTextContent('100%');
    fireEvent.click(screen.getByRole('button', { name: 'Archive 7' }));
    await waitFor(() => expect(screen.getAllByText('Archived')).toHaveLength(2));
    expect(screen.queryByText(/%$/)).not.toBeInTheDocument();
  });

  it.each<[number, boolean]>([
    [1180, true],
    [1179, false],
  ])('at %i px a row opens beside the list: %s', async (width, split) => {
    setWindowWidth(width);
    listService(() => pageOf(rows(1, 2), 1, 1));
    server.use(
      http.get(api('/events/e2'), () => HttpResponse.json({ success: true, data: { uuid: 'e2', name: 'Event 2', organizer_publish_status: false } })),
      http.get(api('/events/e2/ticket-categories'), () => HttpResponse.json({ success: true, data: [] })),
    );
    const { router } = await renderApp('/events');
    fireEvent.click(await screen.findByRole('button', { name: /Event 2/ }));
    if (split) {
      expect(await screen.findByRole('heading', { name: 'Event 2' })).toBeInTheDocument();
      expect(router.state.location.pathname).toBe('/events');
      expect(screen.getByRole('button', { name: /Event 2/ })).toHaveAttribute('aria-current', 'true');
    } else {
      await waitFor(() => expect(router.state.location.pathname).toBe('/events/e2'));
      expect(await screen.findByRole('button', { name: 'Back' })).toBeInTheDocument();
    }
  });

  it('below 1180 px the detail page has no navigation, and its arrow returns to the list it was opened from', async () => {
    setWindowWidth(1179);
    listService(() => pageOf(rows(1, 2), 1, 1));
    server.use(
      http.get(api('/events/e2'), () => HttpResponse.json({ success: true, data: { uuid: 'e2', name: 'Event 2', organizer_publish_status: false } })),
      http.get(api('/events/e2/ticket-categories'), () => HttpResponse.json({ success: true, data: [] })),
    );
    const { router } = await renderApp('/events');
    fireEvent.click(await screen.findByRole('button', { name: /Event 2/ }));
    expect(await screen.findByRole('heading', { name: 'Event 2' })).toBeInTheDocument();
    expect(screen.queryByRole('navigation')).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Back' }));
    await waitFor(() => expect(router.state.location.pathname).toBe('/events'));
    expect(router.state.location.state.__TSR_index).toBe(0);
    expect(await screen.findByRole('navigation')).toBeInTheDocument();
  });
});

describe('event detail', () => {
  function detailService(event: Partial<Event>, categories: unknown[] = []) {
    server.use(
      http.get(api('/events/ev%201'), () => HttpResponse.json({ success: true, data: { uuid: 'ev 1', ...event } })),
      http.get(api('/events/ev%201/ticket-categories'), () => HttpResponse.json({ success: true, data: categories })),
    );
  }

  it('shows a past nearest date, the stat texts, the orders tile and the categories', async () => {
    detailService(
      {
        name: 'Jazz',
        organizer_publish_status: true,
        event_url: 'zentia.test/e/jazz',
        nearest_calendar: { date_start: new Date(2025, 2, 5, 19, 0).toISOString(), is_past: true },
        description: JSON.stringify({ blocks: [{ type: 'header', data: { text: 'Lineup' } }] }),
        contacts: { telegram: '@', email: 'hi@zentia.test' },
        stats: { tickets_sold: 1234, tickets_total: 0, orders_paid: 3, orders_unpaid: 0, revenue: 12.5, currency_code: 'EUR' },
      },
      [{ id: 1, name: { de: 'Normal', fr: 'Normale' }, price: 10, quantity: null, sold: 2, revenue: 20 }],
    );
    await renderApp('/events/ev%201');
    expect(await screen.findByText('Ended · 5 March, 19:00 · Venue not set')).toBeInTheDocument();
    expect(screen.getByText('1,234')).toBeInTheDocument();
    expect(screen.getByText('tickets paid')).toBeInTheDocument();
    expect(screen.getByText('€12.50')).toBeInTheDocument();
    expect(screen.getByText('Lineup')).toBeInTheDocument();
    const orders = screen.getByRole('button', { name: /Orders/ });
    expect(orders).toHaveTextContent('3 paid');
    expect(orders).toHaveTextContent('all paid');
    expect(screen.getByRole('button', { name: 'Open email' })).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Open Telegram' })).toBeInTheDocument();
    expect(await screen.findByText('Normal · €10')).toBeInTheDocument();
    expect(screen.getByText('2 sold')).toBeInTheDocument();
    expect(screen.getByTitle('zentia.test/e/jazz')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Open event page' })).toBeInTheDocument();
  });

  it('hides the public link of a draft and reads missing date and place', async () => {
    detailService({ name: 'Draft', organizer_publish_status: false, is_published: true, event_url: 'https://zentia.test/e/d' });
    await renderApp('/events/ev%201');
    expect(await screen.findByText('Date not set · Venue not set')).toBeInTheDocument();
    expect(screen.getByText('Draft', { selector: 'span' })).toBeInTheDocument();
    expect(screen.queryByText('Event page')).not.toBeInTheDocument();
    expect(await screen.findByText('No ticket categories yet')).toBeInTheDocument();
    const orders = screen.getByRole('button', { name: /Orders/ });
    expect(orders).not.toHaveTextContent('paid');
  });

  it('shows the error block when the event cannot be loaded, and retries', async () => {
    let fail = true;
    server.use(
      http.get(api('/events/ev%201'), () =>
        fail ? HttpResponse.json({ message: 'nope' }, { status: 500 }) : HttpResponse.json({ success: true, data: { uuid: 'ev 1', name: 'Back again' } }),
      ),
      http.get(api('/events/ev%201/ticket-categories'), () => HttpResponse.json({ success: true, data: [] })),
    );
    await renderApp('/events/ev%201');
    expect(await screen.findByText('Failed to load event', {}, { timeout: 5000 })).toBeInTheDocument();
    fail = false;
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Retry' })));
    expect(await screen.findByRole('heading', { name: 'Back again' })).toBeInTheDocument();
    expect(within(document.body).getByRole('button', { name: 'Edit' })).toBeInTheDocument();
  });
});
