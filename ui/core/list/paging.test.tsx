import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { setupServer } from 'msw/node';
import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { apiGet } from '../api';
import { env } from '../env';
import '../i18n';
import { nextPageOf, pagedSchema, shouldLoadMore } from './paging';
import * as z from 'zod/mini';
import { PagedList } from './PagedList';
import { useInfinitePagedList } from './useInfinitePagedList';

describe('paging rules', () => {
  it.each<[string, { current_page: number; last_page: number } | undefined, number | undefined]>([
    ['a middle page', { current_page: 2, last_page: 5 }, 3],
    ['the last page', { current_page: 5, last_page: 5 }, undefined],
    ['a single page', { current_page: 1, last_page: 1 }, undefined],
    ['an empty list', { current_page: 1, last_page: 0 }, undefined],
    ['no meta', undefined, undefined],
  ])('next page of %s', (_case, meta, expected) => {
    expect(nextPageOf(meta && { ...meta, total: 0 })).toBe(expected);
  });

  const idle = { hasNextPage: true, isFetchingNextPage: false, nextPageFailed: false };
  it.each<[string, { scrollTop: number; scrollHeight: number; clientHeight: number }, typeof idle, boolean]>([
    ['exactly 0.4 of the visible length from the end', { scrollTop: 1440, scrollHeight: 2000, clientHeight: 400 }, idle, true],
    ['just more than 0.4 from the end', { scrollTop: 1439, scrollHeight: 2000, clientHeight: 400 }, idle, false],
    ['content shorter than the view', { scrollTop: 0, scrollHeight: 300, clientHeight: 400 }, idle, true],
    ['no next page', { scrollTop: 1600, scrollHeight: 2000, clientHeight: 400 }, { ...idle, hasNextPage: false }, false],
    ['a page already loading', { scrollTop: 1600, scrollHeight: 2000, clientHeight: 400 }, { ...idle, isFetchingNextPage: true }, false],
    ['a failed next page waits for Retry', { scrollTop: 1600, scrollHeight: 2000, clientHeight: 400 }, { ...idle, nextPageFailed: true }, false],
  ])('%s', (_case, metrics, state, expected) => {
    expect(shouldLoadMore(metrics, state)).toBe(expected);
  });
});

const server = setupServer();
beforeAll(() => server.listen({ onUnhandledRequest: 'error' }));
afterEach(() => server.resetHandlers());
afterAll(() => server.close());

const rowSchema = z.object({ id: z.number(), name: z.string() });
const page = (n: number, last: number, size = 3) => ({
  success: true,
  data: Array.from({ length: size }, (_, i) => ({ id: (n - 1) * size + i + 1, name: `Order ${(n - 1) * size + i + 1}` })),
  meta: { current_page: n, last_page: last, total: last * size },
  links: {},
});

function Orders() {
  const query = useInfinitePagedList({
    queryKey: ['orders', 'infinite', {}],
    fetchPage: async (p) => pagedSchema(rowSchema).parse(await apiGet('/orders', { params: { page: p, per_page: 20 } })),
  });
  return <PagedList query={query} rowKey={(r) => r.id} renderRow={(r) => <span>{r.name}</span>} empty={<p>No orders</p>} label="Orders" />;
}

function renderList() {
  // jsdom lays nothing out; the virtualiser needs a window of rows to draw.
  vi.spyOn(HTMLElement.prototype, 'clientHeight', 'get').mockReturnValue(600);
  vi.spyOn(HTMLElement.prototype, 'clientWidth', 'get').mockReturnValue(800);
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  return render(
    <QueryClientProvider client={client}>
      <Orders />
    </QueryClientProvider>,
  );
}

describe('PagedList', () => {
  it('a first page that is the last never asks for page 2', async () => {
    const pages: string[] = [];
    server.use(
      http.get(`${env.apiBaseUrl}/orders`, ({ request }) => {
        pages.push(new URL(request.url).searchParams.get('page')!);
        return HttpResponse.json(page(1, 1));
      }),
    );
    renderList();
    expect(await screen.findByText('Order 3')).toBeInTheDocument();
    await new Promise((r) => setTimeout(r, 50));
    expect(pages).toEqual(['1']);
    expect(screen.queryByRole('status')).toBeNull();
  });

  it('a 500 on the second page keeps the first page and offers Retry, which loads it', async () => {
    let failSecond = true;
    server.use(
      http.get(`${env.apiBaseUrl}/orders`, ({ request }) => {
        const n = Number(new URL(request.url).searchParams.get('page'));
        if (n === 2 && failSecond) return HttpResponse.json({ message: 'boom' }, { status: 500 });
        return HttpResponse.json(page(n, 2));
      }),
    );
    renderList();
    // jsdom lays nothing out, so the short list counts as scrolled to its end at once.
    const retry = await screen.findByRole('button', { name: 'Retry' });
    expect(screen.getByText('Order 1')).toBeInTheDocument();
    failSecond = false;
    await userEvent.setup().click(retry);
    expect(await screen.findByText('Order 6')).toBeInTheDocument();
    expect(screen.getByText('Order 1')).toBeInTheDocument();
  });

  it.each<[string, () => Response, string]>([
    ['a failed first page shows the error block', () => HttpResponse.json({}, { status: 500 }), 'Error'],
    ['an empty list shows its own empty state', () => HttpResponse.json({ success: true, data: [], meta: { current_page: 1, last_page: 1, total: 0 } }), 'No orders'],
  ])('%s', async (_case, answer, text) => {
    server.use(http.get(`${env.apiBaseUrl}/orders`, answer));
    renderList();
    expect(screen.getByRole('status', { name: 'Loading...' })).toBeInTheDocument();
    expect(await screen.findByText(text)).toBeInTheDocument();
  });
});
