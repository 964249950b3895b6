import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { act, renderHook, waitFor } from '@testing-library/react';
import { http, HttpResponse } from 'msw';
import { setupServer } from 'msw/node';
import type { ReactNode } from 'react';
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import { ApiResponseError } from '../core/api';
import { env } from '../core/env';
import '../core/i18n';
import { eventsApi, UPLOAD_FAILED_MESSAGE } from './events.api';
import { eventKeys } from './events.keys';
import { useArchiveEvent, useCreateEvent, useScheduleMutations, useUpdateEvent } from './events.mutations';
import { useEventCounts, useEventDetail, useInfiniteEvents } from './events.queries';
import type { Event } from './events.records';

const server = setupServer();
beforeAll(() => server.listen({ onUnhandledRequest: 'error' }));
afterEach(() => server.resetHandlers());
afterAll(() => server.close());

const api = (path: string) => `${env.apiBaseUrl}${path}`;
const ok = (data: unknown, extra: object = {}) => HttpResponse.json({ success: true, data, ...extra });
const page = (rows: Partial<Event>[], current: number, last: number, total = rows.length) =>
  ok(rows.map((r, i) => ({ uuid: `e${current}-${i}`, ...r })), { meta: { current_page: current, last_page: last, total }, links: {} });

/** Records the path and query of every request the service sees. */
function recordRequests() {
  const seen: string[] = [];
  server.events.on('request:start', ({ request }) => {
    const url = new URL(request.url);
    seen.push(`${request.method} ${url.pathname.replace(new URL(env.apiBaseUrl).pathname, '')}${url.search}`);
  });
  return seen;
}
afterEach(() => server.events.removeAllListeners());

const file = (name: string, type: string) => new File([new Uint8Array([1, 2, 3])], name, { type });

describe('eventsApi requests', () => {
  it('builds list queries from the parameters', async () => {
    const seen = recordRequests();
    server.use(http.get(api('/events'), () => page([], 1, 1)));
    await eventsApi.list({ status: undefined, search: '', per_page: 1 });
    await eventsApi.list({ status: 'drafts', search: 'jazz night', page: 2, per_page: 20, sort: 'start_date' });
    expect(seen).toEqual(['GET /events?per_page=1', 'GET /events?status=drafts&search=jazz+night&page=2&per_page=20&sort=start_date']);
  });

  it('encodes every id it puts in a path', async () => {
    const seen = recordRequests();
    server.use(
      http.all(api('/events/*'), ({ request }) => (request.method === 'GET' && request.url.includes('/schedule') ? ok([]) : ok(null))),
    );
    await eventsApi.scheduleUpdate('a/b', 'x y', { date_start: 's', date_end: 'e', visible: true });
    await eventsApi.ticketCategoryDelete('a b', '7?');
    await eventsApi.customFieldUpdate('u', 'f#1', { label: 'L', type: 'short_text', required: false, options: null, is_active: true });
    await eventsApi.archive('../x');
    await eventsApi.schedule('a%b');
    expect(seen).toEqual([
      'PUT /events/a%2Fb/schedule/x%20y',
      'DELETE /events/a%20b/ticket-categories/7%3F',
      'PATCH /events/u/custom-fields/f%231',
      'POST /events/..%2Fx/archive',
      'GET /events/a%25b/schedule',
    ]);
  });

  it.each<[string, string, { search?: string; entered?: 'yes' | 'no' }, string]>([
    ['the uuid is encoded and entered kept', 'a b', { entered: 'yes' }, '/events/a%20b/participants/export?entered=yes'],
    ['search and entered in order', 'u', { search: 'x y', entered: 'no' }, '/events/u/participants/export?search=x+y&entered=no'],
    ['no filters', 'u', {}, '/events/u/participants/export'],
  ])('export path: %s', (_case, uuid, params, expected) => {
    expect(eventsApi.participantsExportPath(uuid, params)).toBe(expected);
  });

  it('refuses an answer that is not an event', async () => {
    server.use(http.get(api('/events/e1'), () => ok({ name: 'no uuid' })));
    await expect(eventsApi.detail('e1')).rejects.toThrow();
  });

  it('reads card media from the detail when their own path fails', async () => {
    server.use(
      http.get(api('/events/e1/card-videos'), () => HttpResponse.json({ message: 'Not found' }, { status: 404 })),
      http.get(api('/events/e1'), () => ok({ uuid: 'e1', card_videos: [{ id: 5, url: 'p.jpg' }] })),
    );
    await expect(eventsApi.cardVideos('e1')).resolves.toEqual([{ id: 5, url: 'p.jpg' }]);
  });

  it('gives an empty list when the detail has no media', async () => {
    server.use(
      http.get(api('/events/e1/card-videos'), () => HttpResponse.json({ success: false, message: 'nope' })),
      http.get(api('/events/e1'), () => ok({ uuid: 'e1' })),
    );
    await expect(eventsApi.cardVideos('e1')).resolves.toEqual([]);
  });
});

describe('uploads', () => {
  it('sends the file as a multipart part and returns the body\'s data', async () => {
    let part: FormDataEntryValue | null = null;
    let contentType = '';
    server.use(
      http.post(api('/events/e%201/card-videos'), async ({ request }) => {
        contentType = request.headers.get('content-type') ?? '';
        part = (await request.formData()).get('media');
        return HttpResponse.json({ data: { id: 9, url: 'v.mp4' } });
      }),
    );
    await expect(eventsApi.cardVideoUpload('e 1', file('clip.mp4', 'video/mp4'))).resolves.toEqual({ id: 9, url: 'v.mp4' });
    // The client picks the boundary; jsdom's request loses the part's file name, so it is not checked here.
    expect(contentType).toMatch(/^multipart\/form-data; boundary=/);
    expect(part).not.toBeNull();
  });

  it('treats a 2xx refusal as a failure with the service\'s message and field errors', async () => {
    server.use(
      http.post(api('/events/e1/card-videos'), () =>
        HttpResponse.json({ success: false, message: 'Video is longer than 30 s', errors: { media: ['Too long'] } }),
      ),
    );
    const failure = eventsApi.cardVideoUpload('e1', file('long.mp4', 'video/mp4'));
    await expect(failure).rejects.toBeInstanceOf(ApiResponseError);
    await expect(failure).rejects.toMatchObject({ message: 'Video is longer than 30 s', errors: { media: ['Too long'] } });
  });

  it.each<[string, unknown, string | Error]>([
    ['the top-level file address', { file: { url: 'https://cdn/x.png' } }, 'https://cdn/x.png'],
    ['an address inside data is not read', { success: true, data: { file: { url: 'https://cdn/x.png' } } }, new Error(UPLOAD_FAILED_MESSAGE)],
    ['no address', { file: {} }, new Error(UPLOAD_FAILED_MESSAGE)],
    ['a 2xx refusal', { success: false, message: 'Image too large' }, new ApiResponseError('Image too large')],
  ])('description image: %s', async (_case, body, expected) => {
    server.use(http.post(api('/events/upload-description-image'), () => HttpResponse.json(body as object)));
    const result = eventsApi.uploadDescriptionImage(file('x.png', 'image/png'));
    if (typeof expected === 'string') await expect(result).resolves.toBe(expected);
    else {
      await expect(result).rejects.toThrow(expected.message);
      await expect(result).rejects.toBeInstanceOf(expected.constructor);
    }
  });
});

function setup() {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  const wrapper = ({ children }: { children: ReactNode }) => <QueryClientProvider client={client}>{children}</QueryClientProvider>;
  return { client, wrapper };
}

/** The keys of every query the client marked stale. */
const invalidated = (client: QueryClient) =>
  client
    .getQueryCache()
    .getAll()
    .filter((q) => q.state.isInvalidated)
    .map((q) => q.queryKey);

function seed(client: QueryClient) {
  const keys = [
    eventKeys.infinite('all', ''),
    eventKeys.infinite('draft', 'x'),
    eventKeys.filterList('', 50),
    eventKeys.count('all'),
    eventKeys.count('archived'),
    eventKeys.detail('e1'),
    eventKeys.detail('e2'),
    eventKeys.schedule('e1'),
    ['events', 'stats'],
    ['events', 'list', { status: 'published', lifecycle: 'active', per_page: 5 }],
    eventKeys.metadata(),
  ];
  for (const key of keys) client.setQueryData(key, key[1] === 'detail' ? { uuid: key[2], name: 'Old', place: { name: 'Hall' } } : {});
}

describe('query hooks', () => {
  it('pages the list with the mapped filter and trimmed search, and stops at the last page', async () => {
    const seen = recordRequests();
    server.use(http.get(api('/events'), ({ request }) => {
      const p = Number(new URL(request.url).searchParams.get('page'));
      return page([{ name: `p${p}` }], p, 2);
    }));
    const { wrapper } = setup();
    const { result } = renderHook(() => useInfiniteEvents('archived', '  jazz '), { wrapper });
    await waitFor(() => expect(result.current.hasNextPage).toBe(true));
    await act(() => result.current.fetchNextPage());
    await waitFor(() => expect(result.current.hasNextPage).toBe(false));
    expect(seen).toEqual([
      'GET /events?status=archive&search=jazz&page=1&per_page=20&sort=start_date',
      'GET /events?status=archive&search=jazz&page=2&per_page=20&sort=start_date',
    ]);
  });

  it('counts each filter from a one-row page', async () => {
    const seen = recordRequests();
    const totals: Record<string, number> = { '': 12, published: 9, drafts: 2, archive: 1 };
    server.use(http.get(api('/events'), ({ request }) => {
      const status = new URL(request.url).searchParams.get('status') ?? '';
      return page([{}], 1, totals[status]!, totals[status]);
    }));
    const { wrapper } = setup();
    const { result } = renderHook(() => useEventCounts(), { wrapper });
    expect(result.current.counts).toEqual({ all: null, published: null, draft: null, archived: null });
    await waitFor(() => expect(result.current.counts).toEqual({ all: 12, published: 9, draft: 2, archived: 1 }));
    expect(seen.sort()).toEqual(['GET /events?per_page=1', 'GET /events?status=archive&per_page=1', 'GET /events?status=drafts&per_page=1', 'GET /events?status=published&per_page=1']);
  });

  it('does not fetch an event without a uuid', () => {
    const seen = recordRequests();
    const { wrapper } = setup();
    const { result } = renderHook(() => useEventDetail(''), { wrapper });
    expect(result.current.fetchStatus).toBe('idle');
    expect(seen).toEqual([]);
  });
});

describe('mutation hooks', () => {
  it('create stores the new event and refreshes exactly the lists and counts', async () => {
    server.use(http.post(api('/events'), () => ok({ uuid: 'new', name: 'New', event_url: 'zentia.test/e/new' })));
    const { client, wrapper } = setup();
    seed(client);
    const { result } = renderHook(() => useCreateEvent(), { wrapper });
    await act(() => result.current.mutateAsync({ name: 'New', currency_id: null, ticket_price: 0, ticket_type: 'free', publish: true }));
    expect(client.getQueryData(eventKeys.detail('new'))).toMatchObject({ uuid: 'new', name: 'New' });
    expect(invalidated(client)).toEqual([
      eventKeys.infinite('all', ''),
      eventKeys.infinite('draft', 'x'),
      eventKeys.filterList('', 50),
      eventKeys.count('all'),
      eventKeys.count('archived'),
    ]);
  });

  it('update merges the answer over the cached event; nested records are replaced whole', async () => {
    server.use(http.put(api('/events/e1'), () => ok({ uuid: 'e1', name: 'New name', place: { name: 'Club' } })));
    const { client, wrapper } = setup();
    seed(client);
    client.setQueryData(eventKeys.detail('e1'), { uuid: 'e1', name: 'Old', description: 'kept', place: { name: 'Hall', extra: 1 } });
    const { result } = renderHook(() => useUpdateEvent('e1'), { wrapper });
    await act(() => result.current.mutateAsync({ name: 'New name' }));
    expect(client.getQueryData(eventKeys.detail('e1'))).toEqual({ uuid: 'e1', name: 'New name', description: 'kept', place: { name: 'Club' } });
    expect(invalidated(client)).toContainEqual(eventKeys.detail('e1'));
    expect(invalidated(client)).not.toContainEqual(eventKeys.detail('e2'));
    expect(invalidated(client)).not.toContainEqual(['events', 'stats']);
  });

  it('update without a uuid fails before any request', async () => {
    const seen = recordRequests();
    const { wrapper } = setup();
    const { result } = renderHook(() => useUpdateEvent(''), { wrapper });
    await expect(result.current.mutateAsync({ name: 'x' })).rejects.toThrow('useUpdateEvent: uuid is required');
    await expect(renderHook(() => useScheduleMutations(''), { wrapper }).result.current.remove.mutateAsync(1)).rejects.toThrow('uuid required');
    expect(seen).toEqual([]);
  });

  it('archive refreshes that event and the lists, never the dashboard keys', async () => {
    server.use(http.post(api('/events/e1/archive'), () => ok(null)));
    const { client, wrapper } = setup();
    seed(client);
    const { result } = renderHook(() => useArchiveEvent(), { wrapper });
    await act(() => result.current.mutateAsync('e1'));
    const keys = invalidated(client);
    expect(keys).toContainEqual(eventKeys.detail('e1'));
    expect(keys).toContainEqual(eventKeys.count('archived'));
    for (const untouched of [eventKeys.detail('e2'), ['events', 'stats'], ['events', 'list', { status: 'published', lifecycle: 'active', per_page: 5 }], eventKeys.metadata()]) {
      expect(keys).not.toContainEqual(untouched);
    }
  });

  it('a schedule change refreshes the schedule, the event and the list but not the counts', async () => {
    server.use(http.post(api('/events/e1/schedule'), () => ok(null)));
    const { client, wrapper } = setup();
    seed(client);
    const { result } = renderHook(() => useScheduleMutations('e1'), { wrapper });
    await act(() => result.current.create.mutateAsync({ date_start: 'a', date_end: 'b', visible: true }));
    expect(invalidated(client)).toEqual([eventKeys.infinite('all', ''), eventKeys.infinite('draft', 'x'), eventKeys.detail('e1'), eventKeys.schedule('e1')]);
  });
});
