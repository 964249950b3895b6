import { QueryClientProvider } from '@tanstack/react-query';
import { act, renderHook, waitFor } from '@testing-library/react';
import { http, HttpResponse } from 'msw';
import { setupServer } from 'msw/node';
import type { ReactNode } from 'react';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { env } from '../core/env';
import { createQueryClient } from '../core/query';
import { scannerKeys } from './checkin.keys';
import type { PendingCheckin, ScanResult } from './checkin.records';
import { notify, type ToastMessage } from './notify';
import { useOfflineActions, useUndoCheckin } from './offlineActions';
import { offlineStore } from './offlineStore';
import type * as ManifestDownload from './manifestDownload';
import type { DownloadOptions } from './manifestDownload';
import { EVENT, freshIndexedDB, inProcessWorker, loadCheckinTexts, manifestOf, ticket } from './testFixtures';
import { useOfflineCheckin } from './useOfflineCheckin';

vi.mock('./manifestWorkerFactory', () => ({ startManifestWorker: inProcessWorker }));
// The real download, read as an ArrayBuffer: the test environment's XHR cannot give a Blob.
vi.mock('./manifestDownload', async (original) => {
  const real = await original<typeof ManifestDownload>();
  return { ...real, downloadManifest: (event: string, options: DownloadOptions = {}) => real.downloadManifest(event, { ...options, responseType: 'arraybuffer' }) };
});

const api = (path: string) => `${env.apiBaseUrl}${path}`;
const server = setupServer();
const manifest = manifestOf([ticket(1, 'T-1'), ticket(2, 'T-2'), ticket(3, 'T-3')]);

let toasts: ToastMessage[] = [];
let online = true;
let uploads: PendingCheckin[][] = [];
/** What the service answers per ticket code in a batch; success when absent. */
let answers: Record<string, string> = {};

beforeAll(() => {
  loadCheckinTexts();
  server.listen({ onUnhandledRequest: 'error' });
});
beforeEach(async () => {
  await offlineStore.close();
  vi.stubGlobal('indexedDB', freshIndexedDB());
  toasts = [];
  uploads = [];
  answers = {};
  online = true;
  vi.spyOn(notify, 'show').mockImplementation((message) => void toasts.push(message));
  vi.spyOn(navigator, 'onLine', 'get').mockImplementation(() => online);
  server.use(
    http.post(api(`/events/${EVENT}/checkin/sync`), async ({ request }) => {
      const { checkins } = (await request.json()) as { checkins: PendingCheckin[] };
      uploads.push(checkins);
      const results = checkins.map((c, i) => {
        const result = answers[c.ticket_code] ?? 'success';
        return { client_nonce: c.client_nonce, result, checkin: result === 'success' ? { id: 800 + i, checked_in_at: c.scanned_at } : null };
      });
      const count = (code: string) => results.filter((r) => r.result === code).length;
      const summary = { applied: count('success'), already_checked_in: count('already_checked_in'), refunded: 0, wrong_event: 0, not_found: 0, skipped: 0 };
      return HttpResponse.json({ success: true, data: { results, summary } });
    }),
  );
});
afterEach(() => {
  server.resetHandlers();
  vi.unstubAllGlobals();
});
afterAll(() => server.close());

function wrapper() {
  const client = createQueryClient();
  const Wrapper = ({ children }: { children: ReactNode }) => <QueryClientProvider client={client}>{children}</QueryClientProvider>;
  return { client, Wrapper };
}

async function queue(...codes: string[]) {
  for (const code of codes) await offlineStore.handleOfflineScan(EVENT, code);
}

function goOnline(value: boolean) {
  online = value;
  act(() => void window.dispatchEvent(new Event(value ? 'online' : 'offline')));
}

describe('sync action', () => {
  it.each<[string, { online: boolean; codes: string[]; conflict?: string; fails?: boolean }, ToastMessage, number]>([
    ['offline says there is no connection', { online: false, codes: ['T-1'] }, { type: 'info', text1: 'No connection', text2: 'Connect to the internet to continue.' }, 0],
    ['an empty queue sends nothing', { online: true, codes: [] }, { type: 'info', text1: 'Queue is empty' }, 0],
    ['all applied', { online: true, codes: ['T-1', 'T-2'] }, { type: 'success', text1: 'Sync complete', text2: 'Uploaded 2 check-ins' }, 1],
    ['with conflicts', { online: true, codes: ['T-1', 'T-2'], conflict: 'T-2' }, { type: 'info', text1: 'Sync complete', text2: 'Uploaded 1 · conflicts 1' }, 1],
    ['a failed upload', { online: true, codes: ['T-1'], fails: true }, { type: 'error', text1: "Couldn't sync", text2: 'Please try again in a minute.' }, 0],
  ])('%s', async (_case, setup, toast, requests) => {
    await offlineStore.saveManifest(EVENT, manifest);
    await queue(...setup.codes);
    if (setup.conflict) answers[setup.conflict] = 'already_checked_in';
    if (setup.fails) server.use(http.post(api(`/events/${EVENT}/checkin/sync`), () => HttpResponse.json({}, { status: 500 })));
    const { Wrapper } = wrapper();
    const { result } = renderHook(() => useOfflineActions(EVENT, setup.online), { wrapper: Wrapper });
    await act(() => result.current.sync());
    expect(toasts).toEqual([toast]);
    expect(uploads).toHaveLength(requests);
    expect(await offlineStore.loadPending(EVENT)).toHaveLength(requests === 1 ? 0 : setup.codes.length);
  });
});

describe('download action', () => {
  it('stores the manifest off the page and says how many tickets are available', async () => {
    server.use(http.get(api(`/events/${EVENT}/checkin/manifest`), () => HttpResponse.json({ success: true, data: manifest })));
    const { Wrapper } = wrapper();
    const { result } = renderHook(() => useOfflineActions(EVENT, true, '2025-03-02T18:00:00Z'), { wrapper: Wrapper });
    await act(() => result.current.download());
    expect(toasts).toEqual([{ type: 'success', text1: 'Tickets downloaded', text2: '3 tickets available offline' }]);
    expect(await offlineStore.loadManifestSummary(EVENT)).toMatchObject({ ticket_count: 3, next_date_start: '2025-03-02T18:00:00Z' });
    expect(result.current.downloadProgress).toBeNull();
  });

  it.each<[string, () => Response]>([
    ['no connection', () => HttpResponse.error()],
    ['a 2xx answer that says it failed', () => HttpResponse.json({ success: false, message: 'Event archived' })],
    ['a malformed ticket', () => HttpResponse.json({ success: true, data: { ...manifest, tickets: [{ id: 'x' }] } })],
    ['an answer that is not JSON', () => new HttpResponse('<html>', { status: 200 })],
  ])('a failed download (%s) keeps the earlier manifest', async (_case, answer) => {
    await offlineStore.saveManifest(EVENT, manifest);
    server.use(http.get(api(`/events/${EVENT}/checkin/manifest`), answer));
    const { Wrapper } = wrapper();
    const { result } = renderHook(() => useOfflineActions(EVENT, true), { wrapper: Wrapper });
    await act(() => result.current.download());
    expect(toasts).toEqual([{ type: 'error', text1: "Couldn't download", text2: 'Check your connection and try again.' }]);
    expect(await offlineStore.loadManifestSummary(EVENT)).toMatchObject({ ticket_count: 3 });
    expect((await offlineStore.scanOffline(EVENT, 'T-1')).kind).toBe('result');
  });
});

describe('automatic upload', () => {
  it('uploads the first local acceptance at once, leaves the next for Sync, and uploads once per reconnection', async () => {
    await offlineStore.saveManifest(EVENT, manifest);
    const { client, Wrapper } = wrapper();
    const { result } = renderHook(() => useOfflineCheckin(EVENT), { wrapper: Wrapper });
    await waitFor(() => expect(result.current.statusBar.hasManifest).toBe(true));

    // What the scan handler does after a local acceptance.
    const scanHere = async (code: string) => {
      await queue(code);
      await act(() => client.invalidateQueries({ queryKey: scannerKeys.offlinePending(EVENT) }));
    };
    await scanHere('T-1');
    await waitFor(() => expect(uploads).toHaveLength(1));
    await waitFor(() => expect(result.current.statusBar.isSyncing).toBe(false));

    await scanHere('T-2');
    await waitFor(() => expect(result.current.statusBar.pendingCount).toBe(1));
    expect(uploads).toHaveLength(1);

    goOnline(false);
    await scanHere('T-3');
    await waitFor(() => expect(result.current.statusBar.pendingCount).toBe(2));
    expect(result.current.statusBar.isOnline).toBe(false);
    goOnline(true);
    await waitFor(() => expect(uploads).toHaveLength(2));
    expect(uploads[1]!.map((c) => c.ticket_code)).toEqual(['T-2', 'T-3']);
    await waitFor(() => expect(result.current.statusBar.pendingCount).toBe(0));
    expect(uploads).toHaveLength(2);
    // Settled here, so that its toast does not land in the next test.
    await waitFor(() => expect(result.current.statusBar.isSyncing).toBe(false));
  });

  it('uploads what is already queued as soon as an event is selected', async () => {
    await offlineStore.saveManifest(EVENT, manifest);
    await queue('T-1');
    const { Wrapper } = wrapper();
    const { rerender } = renderHook(({ event }) => useOfflineCheckin(event), { wrapper: Wrapper, initialProps: { event: null as string | null } });
    expect(uploads).toHaveLength(0);
    rerender({ event: EVENT });
    await waitFor(() => expect(uploads).toHaveLength(1));
    // Settled here, so that its toast does not land in the next test.
    await waitFor(() => expect(toasts.map((t) => t.text1)).toEqual(['Sync complete']));
  });
});

describe('undo', () => {
  function shown(checkin: { id: number; checked_in_at: string; client_nonce?: string }): ScanResult {
    return { result: 'success', message: '', data: { checkin, order: { signature: 'sig-9' } } };
  }
  const cancelled = { type: 'success', text1: 'Check-in cancelled', text2: 'The ticket can be scanned again.' };

  const uploadedInfo = { type: 'info', text1: 'Check-in already uploaded', text2: 'It has reached the server and can only be undone online.' };

  it.each<[string, 'queued' | 'uploading' | 'uploaded' | 'uploaded, revert fails', ToastMessage, boolean, string[]]>([
    ['still queued: taken out, nothing sent', 'queued', cancelled as ToastMessage, true, []],
    ['on its way to the service: undo online later', 'uploading', uploadedInfo as ToastMessage, false, []],
    ['uploaded at once: reverted online with the id the upload returned', 'uploaded', cancelled as ToastMessage, true, ['800']],
    ['uploaded, and the revert fails: the sheet stays', 'uploaded, revert fails', { type: 'error', text1: "Couldn't cancel check-in", text2: 'Please try again in a minute.' }, false, ['800']],
  ])('a check-in made here, %s', async (_case, state, toast, closes, reverted) => {
    const deleted: string[] = [];
    server.use(
      http.delete(api('/tickets/scan/:id'), ({ params }) => {
        deleted.push(String(params.id));
        return state === 'uploaded, revert fails' ? HttpResponse.json({}, { status: 500 }) : HttpResponse.json({ success: true, data: null });
      }),
    );
    await offlineStore.saveManifest(EVENT, manifest);
    const outcome = await offlineStore.handleOfflineScan(EVENT, 'T-1');
    if (outcome.kind !== 'result') throw new Error('expected a result');
    if (state === 'uploading') await offlineStore.beginUpload(EVENT, 500);
    const { Wrapper } = wrapper();
    if (state.startsWith('uploaded')) {
      const actions = renderHook(() => useOfflineActions(EVENT, true), { wrapper: Wrapper });
      await act(() => actions.result.current.sync());
      toasts = [];
    }
    const { result } = renderHook(() => useUndoCheckin(), { wrapper: Wrapper });
    expect(await act(() => result.current.undo(outcome.result, EVENT))).toBe(closes);
    expect(toasts).toEqual([toast]);
    expect(deleted).toEqual(reverted);
    // Once undone, the ticket is admitted here again.
    const again = await offlineStore.scanOffline(EVENT, 'T-1');
    expect(again.kind === 'result' && again.result.result).toBe(closes ? 'success' : 'already_checked_in');
  });

  it.each<[string, number, ToastMessage, boolean]>([
    ['an online check-in is reverted on the service', 204, cancelled as ToastMessage, true],
    ['a failed revert keeps the sheet', 500, { type: 'error', text1: "Couldn't cancel check-in", text2: 'Please try again in a minute.' }, false],
  ])('%s', async (_case, status, toast, closes) => {
    const deleted: string[] = [];
    server.use(
      http.delete(api('/tickets/scan/:id'), ({ params }) => {
        deleted.push(String(params.id));
        return status === 204 ? new HttpResponse(null, { status }) : HttpResponse.json({}, { status });
      }),
    );
    const { Wrapper } = wrapper();
    const { result } = renderHook(() => useUndoCheckin(), { wrapper: Wrapper });
    expect(await act(() => result.current.undo(shown({ id: 41, checked_in_at: 'x' }), EVENT))).toBe(closes);
    expect(deleted).toEqual(['41']);
    expect(toasts).toEqual([toast]);
  });
});
