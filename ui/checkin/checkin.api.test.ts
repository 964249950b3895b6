import { http, HttpResponse, type JsonBodyType } from 'msw';
import { setupServer } from 'msw/node';
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import { ApiResponseError } from '../core/api';
import { env } from '../core/env';
import { countConflicts, scannerApi } from './checkin.api';
import type { PendingCheckin, SyncResult } from './checkin.records';

const api = (path: string) => `${env.apiBaseUrl}${path}`;
const server = setupServer();

beforeAll(() => server.listen({ onUnhandledRequest: 'error' }));
afterEach(() => server.resetHandlers());
afterAll(() => server.close());

function record(nonce: string, over: Partial<PendingCheckin> = {}): PendingCheckin {
  return {
    client_nonce: nonce,
    event_uuid: 'ev',
    ticket_id: 1,
    ticket_code: `T-${nonce}`,
    scanned_at: '2025-03-01T18:04:05.120Z',
    local_result: 'success',
    ...over,
  };
}

describe('scan answers', () => {
  const checkin = { id: 41, checked_in_at: '2025-03-01T18:00:00Z' };
  it.each<[string, number, JsonBodyType, { result: string; message: string; data: unknown }]>([
    ['2xx with success and nothing else is a success', 200, { success: true }, { result: 'success', message: '', data: null }],
    ['2xx with success false and no result is not found', 200, { success: false }, { result: 'not_found', message: '', data: null }],
    ['2xx result wins over success', 201, { success: true, result: 'already_checked_in', data: { checkin } }, { result: 'already_checked_in', message: '', data: { checkin } }],
    ['404 carries its result and message', 404, { success: false, result: 'not_found', message: 'No such ticket' }, { result: 'not_found', message: 'No such ticket', data: null }],
    ['422 without result is not found even with success true', 422, { success: true, message: 'Refunded' }, { result: 'not_found', message: 'Refunded', data: null }],
    ['422 with wrong_event keeps the details', 422, { result: 'wrong_event', data: { event: { uuid: 'other', name: 'Other' } } }, { result: 'wrong_event', message: '', data: { event: { uuid: 'other', name: 'Other' } } }],
    ['an unknown code is passed on for the screen to show', 422, { result: 'blocked' }, { result: 'blocked', message: '', data: null }],
  ])('%s', async (_case, status, body, expected) => {
    server.use(http.post(api('/tickets/scan'), () => HttpResponse.json(body, { status })));
    expect(await scannerApi.scan('BJN-1', 'ev')).toEqual(expected);
  });

  it('keeps the readable details when one of them is malformed', async () => {
    const data = { ticket: { id: 5, code: 'X', price: 'twelve' }, checkin, order: { number: 77, buyer: { name: 'Ana' } } };
    server.use(http.post(api('/tickets/scan'), () => HttpResponse.json({ success: true, data })));
    const result = await scannerApi.scan('X', null);
    expect(result.data).toEqual({ checkin, order: { number: 77, buyer: { name: 'Ana' } } });
  });

  it.each<[string, Record<string, unknown>]>([
    ['without an event posts the code alone', { qrcode: 'BJN-1' }],
    ['with an event posts both', { qrcode: 'BJN-1', event_uuid: 'ev-9' }],
  ])('a scan %s', async (_case, expected) => {
    let sent: unknown;
    server.use(
      http.post(api('/tickets/scan'), async ({ request }) => {
        sent = await request.json();
        return HttpResponse.json({ success: true });
      }),
    );
    await scannerApi.scan('BJN-1', (expected.event_uuid as string | undefined) ?? null);
    expect(sent).toEqual(expected);
  });

  it.each<[string, () => Response, string, unknown]>([
    ['a 500 answer', () => HttpResponse.json({ success: false, message: 'boom', errors: { qrcode: ['bad'] } }, { status: 500 }), 'Request failed with status code 500', { qrcode: ['bad'] }],
    ['a 404 without a JSON body', () => new HttpResponse('<html>Not Found</html>', { status: 404, headers: { 'Content-Type': 'text/html' } }), 'Request failed with status code 404', undefined],
    ['a lost connection', () => HttpResponse.error(), 'Network Error', undefined],
  ])('%s raises ApiResponseError', async (_case, reply, message, errors) => {
    server.use(http.post(api('/tickets/scan'), reply));
    const error = await scannerApi.scan('BJN-1', null).catch((e: unknown) => e);
    expect(error).toBeInstanceOf(ApiResponseError);
    expect(error).toMatchObject({ message, errors });
  });
});

describe('reads', () => {
  function capture(path: string, body: JsonBodyType) {
    const seen: string[] = [];
    server.use(
      http.get(api(path), ({ request }) => {
        seen.push(new URL(request.url).search);
        return HttpResponse.json(body);
      }),
    );
    return seen;
  }

  it('history without an event sends only the limit and reads data.history', async () => {
    const item = { id: 1, result: 'success', scanned_at: '2025-03-01T18:00:00Z', code: 'A', buyer_name: null, order_number: null, event: null };
    const seen = capture('/tickets/scan/history', { success: true, data: { history: [item] } });
    expect(await scannerApi.history({ limit: 50 })).toEqual([item]);
    expect(await scannerApi.history({ eventUuid: 'ev 1', limit: 0 })).toEqual([item]);
    expect(seen).toEqual(['?limit=50', '?event_uuid=ev+1']);
  });

  it.each<[string, JsonBodyType]>([
    ['no data', { success: true }],
    ['data without the list', { success: false, data: {} }],
    ['a null list', { data: { events: null } }],
  ])('events with %s give an empty list', async (_case, body) => {
    capture('/scanner/events', body);
    expect(await scannerApi.events()).toEqual([]);
  });

  it('stats send calendar_id only when it is not 0', async () => {
    const stats = { entered_count: 3, tickets_total: 10, percent: 30 };
    const seen = capture('/events/ev/checkin/stats', { success: true, data: stats });
    expect(await scannerApi.stats('ev', 0)).toEqual(stats);
    await scannerApi.stats('ev', 12);
    expect(seen).toEqual(['', '?calendar_id=12']);
  });

  it('a malformed manifest fails the download instead of being stored', async () => {
    capture('/events/ev/checkin/manifest', { success: true, data: { event: { uuid: 'ev', name: 'E' }, tickets: [{ id: 'x' }] } });
    await expect(scannerApi.manifest('ev')).rejects.toThrow(/Malformed check-in manifest/);
  });

  it.each([403, 500])('a %i answer to a read is the transport error', async (status) => {
    server.use(http.get(api('/scanner/events'), () => HttpResponse.json({ success: true, data: { events: [] } }, { status })));
    await expect(scannerApi.events()).rejects.toMatchObject({ message: `Request failed with status code ${status}` });
  });
});

describe('conflict counting', () => {
  const sent = [record('a'), record('b'), record('c'), record('d'), record('e')];
  it.each<[string, SyncResult[], number]>([
    ['already checked in, refunded and wrong event are conflicts', [
      { client_nonce: 'a', result: 'already_checked_in' },
      { client_nonce: 'b', result: 'refunded' },
      { client_nonce: 'c', result: 'wrong_event' },
    ], 3],
    ['success, not found and skipped are not', [
      { client_nonce: 'a', result: 'success' },
      { client_nonce: 'b', result: 'not_found' },
      { client_nonce: 'c', result: 'skipped' },
    ], 0],
    ['answers for nonces that were not sent are ignored', [
      { client_nonce: 'zz', result: 'already_checked_in' },
      { client_nonce: 'd', result: 'refunded' },
    ], 1],
  ])('%s', (_case, results, expected) => {
    expect(countConflicts(sent, results)).toBe(expected);
  });
});

describe('syncBatch', () => {
  it('sends nothing for an empty queue and answers zero counters', async () => {
    // onUnhandledRequest is "error": any request would fail this test.
    expect(await scannerApi.syncBatch('ev', [])).toEqual({
      results: [],
      summary: { applied: 0, already_checked_in: 0, refunded: 0, wrong_event: 0, not_found: 0, skipped: 0, conflicts: 0 },
    });
  });

  it('posts the three upload fields in queue order and replaces the service conflicts with its own count', async () => {
    const queue = [record('n1', { ticket_id: 11 }), record('n2', { ticket_id: 12 }), record('n3', { ticket_id: 13 }), record('n4', { ticket_id: 14 }), record('n5', { ticket_id: 15 })];
    let body: unknown;
    const results = [
      { client_nonce: 'n1', result: 'success' },
      { client_nonce: 'n2', result: 'already_checked_in', extra: 'kept' },
      { client_nonce: 'n3', result: 'success' },
      { client_nonce: 'n4', result: 'already_checked_in' },
      { client_nonce: 'n5', result: 'not_found' },
    ];
    const summary = { applied: 3, already_checked_in: 2, refunded: 0, wrong_event: 0, not_found: 1, skipped: 0, conflicts: 99 };
    server.use(
      http.post(api('/events/ev/checkin/sync'), async ({ request }) => {
        body = await request.json();
        return HttpResponse.json({ success: true, data: { results, summary } });
      }),
    );
    const answer = await scannerApi.syncBatch('ev', queue);
    expect(body).toEqual({
      checkins: queue.map((r) => ({ client_nonce: r.client_nonce, ticket_code: r.ticket_code, scanned_at: r.scanned_at })),
    });
    expect(answer.summary).toEqual({ ...summary, conflicts: 2 });
    expect(answer.results.map((r) => [r.client_nonce, r.result])).toEqual(results.map((r) => [r.client_nonce, r.result]));
  });

  it.each<[string, number, JsonBodyType, object]>([
    ['a failing status is the transport error', 503, {}, { message: 'Request failed with status code 503' }],
    [
      'a refusal inside a 2xx fails with its message and field errors',
      200,
      { success: false, message: 'Event is closed', errors: { checkins: ['closed'] }, data: { results: [{ client_nonce: 'a', result: 'success' }] } },
      { name: 'ApiResponseError', message: 'Event is closed', errors: { checkins: ['closed'] } },
    ],
    ['a refusal without a message still fails', 201, { success: false }, { name: 'ApiResponseError', message: 'The service refused the upload' }],
  ])('%s', async (_case, status, body, error) => {
    server.use(http.post(api('/events/ev/checkin/sync'), () => HttpResponse.json(body, { status })));
    await expect(scannerApi.syncBatch('ev', [record('a')])).rejects.toMatchObject(error);
  });

  it('an answer without "success" is read as before', async () => {
    server.use(http.post(api('/events/ev/checkin/sync'), () => HttpResponse.json({ data: { results: [{ client_nonce: 'a', result: 'success' }], summary: { applied: 1 } } })));
    expect((await scannerApi.syncBatch('ev', [record('a')])).summary.applied).toBe(1);
  });
});
