import { fireEvent, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { renderApp } from '../../../tooling/renderApp';
import { signedInScreenTests } from '../../../tooling/signedInTests';

const { server, api } = signedInScreenTests();
const UUID = 'ev 1';
const LIST = `/events/${encodeURIComponent(UUID)}/participants`;

const meta = (total: number, extra: Record<string, unknown> = {}) => ({
  current_page: 1,
  last_page: 1,
  total,
  counts: { total: 3, entered: 1, not_entered: 2 },
  event: { name: 'Jazz Night' },
  ...extra,
});
const page = (data: unknown[], total = data.length) => HttpResponse.json({ success: true, data, meta: meta(total), links: {} });

const zora = {
  participant_key: 'zora@example.com',
  name: 'Zora Petrovic',
  email: 'zora@example.com',
  phone: '+381 60 111',
  contact_fields: [{ label_key: 'contact_telegram', value: '@zora' }],
  custom_answers: [{ custom_field_id: 7, label: 'T-shirt size', value: 'XL' }],
  orders_count: 2,
  tickets_count: 4,
  tickets_total: 3,
  tickets_checked_in: 1,
  entered_status: 'not_entered',
  last_order_at: null,
};
const bare = { participant_key: 'k2', name: '', email: null, phone: null, orders_count: 1, tickets_count: 1, tickets_total: 0, tickets_checked_in: 0 };

beforeEach(() => {
  // jsdom lays nothing out; the virtualiser needs a window of rows to draw.
  vi.spyOn(HTMLElement.prototype, 'clientHeight', 'get').mockReturnValue(800);
  vi.spyOn(HTMLElement.prototype, 'clientWidth', 'get').mockReturnValue(1000);
});
afterEach(() => vi.restoreAllMocks());

describe('participants screen', () => {
  it('shows the error block when the first page fails, and Retry loads the list', async () => {
    let fail = true;
    server.use(http.get(api(LIST), () => (fail ? HttpResponse.json({ message: 'boom' }, { status: 500 }) : page([zora]))));
    await renderApp(`${LIST}?eventName=Jazz`);
    expect(await screen.findByText("Couldn't load the participants list.", {}, { timeout: 10_000 })).toBeInTheDocument();
    fail = false;
    await userEvent.setup().click(screen.getByRole('button', { name: 'Retry' }));
    expect(await screen.findByText('Zora Petrovic')).toBeInTheDocument();
  }, 30_000);

  it.each([
    ['no participants yet', '', 'No participants yet', 'Buyers will appear here as soon as the first orders for this event come in.'],
    ['nothing matches the search', 'zz', 'Nothing found', 'No participants match “zz”.'],
  ])('an empty list says so: %s', async (_case, search, title, description) => {
    server.use(http.get(api(LIST), () => page([])));
    await renderApp(LIST);
    if (search) await userEvent.setup().type(await screen.findByPlaceholderText('Search by name, email or phone'), search);
    expect(await screen.findByText(title, {}, { timeout: 5000 })).toBeInTheDocument();
    expect(screen.getByText(description)).toBeInTheDocument();
  }, 20_000);

  it('shows the counts, a card with its badge, and opens it for contacts and answers', async () => {
    const asked: string[] = [];
    server.use(
      http.get(api(LIST), ({ request }) => {
        asked.push(new URL(request.url).search);
        return page([zora, bare]);
      }),
    );
    await renderApp(LIST);
    expect(await screen.findByText('Zora Petrovic')).toBeInTheDocument();
    expect(screen.getByText('Jazz Night')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Checked in 1' })).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Not yet 2' })).toBeInTheDocument();
    expect(screen.getByText('Partial 1/3')).toBeInTheDocument();
    expect(screen.getByText('4 tickets')).toBeInTheDocument();

    const user = userEvent.setup();
    await user.click(screen.getByRole('button', { name: 'Zora Petrovic. Expand card' }));
    const card = within(screen.getByRole('button', { name: 'Zora Petrovic. Collapse card' }).closest('article')!);
    expect(card.getByRole('link', { name: 'Email' })).toHaveAttribute('href', 'mailto:zora@example.com');
    expect(card.getByRole('link', { name: 'WhatsApp' })).toHaveAttribute('href', 'https://wa.me/38160111');
    expect(card.getByRole('link', { name: 'Telegram' })).toHaveAttribute('href', 'https://t.me/zora');
    expect(card.getByText('XL')).toBeInTheDocument();
    expect(card.getByRole('link', { name: 'Open buyer profile' })).toHaveAttribute('href', '/buyers/zora%40example.com');

    // No contacts, no answers: it still opens, to say so and lead to the profile.
    await user.click(screen.getByRole('button', { name: 'No name. Expand card' }));
    expect(screen.getByText("Buyer didn't share any contact details.")).toBeInTheDocument();

    await user.click(screen.getByRole('button', { name: 'Checked in 1' }));
    await waitFor(() => expect(asked).toContain('?page=1&per_page=20&entered=yes'));
  }, 20_000);

  it('exports the filtered list once per press, and says where it went', async () => {
    const exports: Request[] = [];
    server.use(
      http.get(api(LIST), () => page([zora])),
      http.get(api(`${LIST}/export`), ({ request }) => {
        exports.push(request);
        return new HttpResponse(new Uint8Array([80, 75, 3, 4]), { headers: { 'Content-Type': 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet', 'Content-Length': '4' } });
      }),
    );
    const created = vi.fn(() => 'blob:participants');
    Object.assign(URL, { createObjectURL: created, revokeObjectURL: vi.fn() });
    const clicks: string[] = [];
    vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (this: HTMLAnchorElement) {
      clicks.push(this.download);
    });
    await renderApp(LIST);
    const user = userEvent.setup();
    await user.click(await screen.findByRole('button', { name: 'Not yet 2' }));
    const button = screen.getByRole('button', { name: 'Export' });
    // Two presses before the screen could redraw: the second must not start another download.
    fireEvent.click(button);
    fireEvent.click(button);
    const day = new Date().toISOString().slice(0, 10);
    expect(await screen.findByText(`The file participants-Jazz_Night-no-${day}.xlsx went to your downloads.`)).toBeInTheDocument();
    expect(exports).toHaveLength(1);
    expect(new URL(exports[0]!.url).search).toBe('?entered=no');
    expect(exports[0]!.headers.get('Authorization')).toBe('Bearer tok');
    expect(clicks).toEqual([`participants-Jazz_Night-no-${day}.xlsx`]);
  }, 20_000);

  it('a failed export says so and leaves the list as it was', async () => {
    server.use(
      http.get(api(LIST), () => page([zora])),
      http.get(api(`${LIST}/export`), () => HttpResponse.json({ message: 'boom' }, { status: 500 })),
    );
    await renderApp(LIST);
    await userEvent.setup().click(await screen.findByRole('button', { name: 'Export' }));
    expect(await screen.findByText('Download failed')).toBeInTheDocument();
    expect(screen.getByText('Please try again in a moment.')).toBeInTheDocument();
    expect(screen.getByText('Zora Petrovic')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Export' })).toBeEnabled();
  }, 20_000);
});
