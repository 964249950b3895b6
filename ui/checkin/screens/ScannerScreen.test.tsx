import { QueryClientProvider } from '@tanstack/react-query';
import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { setupServer } from 'msw/node';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { env } from '../../core/env';
import { createQueryClient } from '../../core/query';
import type { ScannerEvent } from '../checkin.records';
import { notify, type ToastMessage } from '../notify';
import { offlineStore } from '../offlineStore';
import { freshIndexedDB, loadCheckinTexts, manifestOf, ticket } from '../testFixtures';
import type * as PersistenceModule from '../../core/storage/persistence';
import { ScannerScreen } from './ScannerScreen';
import { useScannerScreenStore } from './scannerScreenStore';

const persistence = vi.hoisted(() => ({ value: 'unknown' as 'persistent' | 'not-persistent' | 'unknown' }));
vi.mock('../../core/storage/persistence', async (importOriginal) => ({
  ...(await importOriginal<typeof PersistenceModule>()),
  storagePersistence: () => Promise.resolve(persistence.value),
}));

const api = (path: string) => `${env.apiBaseUrl}${path}`;
const server = setupServer();
const gala: ScannerEvent = { uuid: 'ev-1', name: 'Spring Gala', next_calendar: { date_start: '2030-03-01T18:00:00Z' } };
const meetup: ScannerEvent = { uuid: 'ev-2', name: 'Tech Meetup', next_calendar: null };

let events: ScannerEvent[] = [];
let scans: Array<{ qrcode: string; event_uuid?: string }> = [];
let reverts: string[] = [];
let toasts: ToastMessage[] = [];
/** Answer of the scan endpoint per code: [status, body]. */
let answers: Record<string, [number, object]> = {};

const valid = (code: string) => ({
  success: true,
  result: 'success',
  message: '',
  data: {
    ticket: { id: 11, code, category_name: 'VIP', price: 80, currency_code: 'EUR' },
    order: { signature: 'sig-9', number: 100012, status_id: 2, buyer: { name: 'Ana Petrović', email: 'a@x.test', phone: null } },
    event: { uuid: 'ev-1', name: 'Spring Gala', calendar_id: null, calendar_starts_at: null },
    checkin: { id: 5, checked_in_at: '2030-03-01T18:04:05Z' },
  },
});

beforeAll(() => {
  loadCheckinTexts();
  server.listen({ onUnhandledRequest: 'error' });
});
beforeEach(async () => {
  await offlineStore.close();
  vi.stubGlobal('indexedDB', freshIndexedDB());
  useScannerScreenStore.getState().reset();
  persistence.value = 'unknown';
  events = [gala, meetup];
  scans = [];
  reverts = [];
  toasts = [];
  answers = {};
  vi.spyOn(notify, 'show').mockImplementation((message) => void toasts.push(message));
  server.use(
    http.get(api('/scanner/events'), () => HttpResponse.json({ success: true, data: { events } })),
    http.get(api('/events/:uuid/checkin/stats'), () => HttpResponse.json({ success: true, data: { entered_count: 12, tickets_total: 80, percent: 15 } })),
    http.get(api('/tickets/scan/history'), () => HttpResponse.json({ success: true, data: { history: [] } })),
    http.post(api('/tickets/scan'), async ({ request }) => {
      const body = (await request.json()) as { qrcode: string; event_uuid?: string };
      scans.push(body);
      const [status, answer] = answers[body.qrcode] ?? [404, { success: false, result: 'not_found', message: 'Not found' }];
      return HttpResponse.json(answer, { status });
    }),
    http.delete(api('/tickets/scan/:id'), ({ params }) => {
      reverts.push(String(params.id));
      return HttpResponse.json({ success: true, data: null });
    }),
  );
});
afterEach(() => {
  server.resetHandlers();
  vi.unstubAllGlobals();
});
afterAll(() => server.close());

function renderScreen(props: { eventUuid?: string; onEventParamConsumed?: () => void } = {}) {
  const client = createQueryClient();
  const consumed = props.onEventParamConsumed ?? vi.fn();
  const view = render(
    <QueryClientProvider client={client}>
      <ScannerScreen eventUuid={props.eventUuid} onEventParamConsumed={consumed} />
    </QueryClientProvider>,
  );
  return { client, consumed, ...view };
}

const card = () => screen.getByTestId('event-selector-card');

/** A camera that opens: a stream whose tracks stop, a video that plays, frames that never decode. */
function fakeCamera() {
  const stream = { getTracks: () => [{ stop: () => {} }] };
  Object.defineProperty(navigator, 'mediaDevices', { configurable: true, value: { getUserMedia: () => Promise.resolve(stream) } });
  vi.spyOn(HTMLMediaElement.prototype, 'play').mockResolvedValue(undefined);
  vi.spyOn(HTMLCanvasElement.prototype, 'getContext').mockReturnValue(null);
  return { remove: () => void Reflect.deleteProperty(navigator, 'mediaDevices') };
}

/** A handheld scanner: the characters and Enter within a few milliseconds. */
function handheldBurst(code: string, target: Element = document.body) {
  for (const key of code) fireEvent.keyDown(target, { key });
  fireEvent.keyDown(target, { key: 'Enter' });
}

describe('dark screen', () => {
  it('asks for light scrollbars while shown and gives them back when left', () => {
    events = [gala];
    const { unmount } = renderScreen();
    expect(document.documentElement.dataset.scrollbars).toBe('dark');
    unmount();
    expect(document.documentElement.dataset.scrollbars).toBeUndefined();
  });
});

describe('event selection', () => {
  it('takes the only event automatically, marks it "auto" and offers no clear button', async () => {
    events = [gala];
    renderScreen();
    await waitFor(() => expect(card()).toHaveTextContent('Spring Gala'));
    expect(card()).toHaveTextContent('auto');
    expect(within(card()).queryByRole('button', { name: 'Clear event filter' })).toBeNull();
    expect(await screen.findByTestId('offline-status-bar')).toBeInTheDocument();
    // Choosing "All events" with one event leaves it in force.
    await userEvent.click(screen.getByRole('button', { name: 'Change event' }));
    await userEvent.click(screen.getByRole('option', { name: /All events/ }));
    expect(card()).toHaveTextContent('Spring Gala');
  });

  it('with several events starts on all events, then a picked event has a clear button', async () => {
    renderScreen();
    await waitFor(() => expect(card()).toHaveTextContent('or scan tickets for any of your events'));
    expect(screen.queryByTestId('offline-status-bar')).toBeNull();
    await userEvent.click(screen.getByRole('button', { name: 'Open events list' }));
    const sheet = screen.getByRole('dialog', { name: 'Pick event' });
    expect(within(sheet).getByRole('option', { name: /All events/ })).toHaveAttribute('aria-selected', 'true');
    await userEvent.click(within(sheet).getByRole('option', { name: /Tech Meetup/ }));
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(card()).toHaveTextContent('Tech Meetup');
    expect(card()).toHaveTextContent('Date TBD');
    await userEvent.click(screen.getByRole('button', { name: 'Clear event filter' }));
    expect(card()).toHaveTextContent('Pick an event');
  });

  it.each([
    ['a listed event is picked', 'ev-2', 'Tech Meetup'],
    ['an unknown event picks nothing', 'ev-404', 'Pick an event'],
  ])('the route parameter: %s and is cleared', async (_case, uuid, title) => {
    const { consumed } = renderScreen({ eventUuid: uuid });
    await waitFor(() => expect(consumed).toHaveBeenCalledTimes(1));
    expect(card()).toHaveTextContent(title);
  });

  it('an empty list disables the card', async () => {
    events = [];
    renderScreen();
    await waitFor(() => expect(card()).toHaveTextContent('No active events'));
    expect(screen.getByRole('button', { name: 'Open events list' })).toBeDisabled();
  });
});

describe('manual entry', () => {
  async function openManual() {
    renderScreen();
    await userEvent.click(screen.getByRole('tab', { name: 'Manual' }));
    return screen.getByRole('textbox', { name: 'Enter ticket code' });
  }

  it.each(['', ' ', ' Z '])('refuses %j with the minimum length message', async (typed) => {
    const field = await openManual();
    if (typed) await userEvent.type(field, typed);
    await userEvent.click(screen.getByRole('button', { name: 'Check' }));
    expect(screen.getByText('At least 2 characters')).toBeInTheDocument();
    expect(field).toHaveAttribute('aria-invalid', 'true');
    expect(scans).toEqual([]);
  });

  it('checks a trimmed code, shows the sheet with its details, and "Continue" stays in manual mode', async () => {
    answers['ZT-1'] = [200, valid('ZT-1')];
    const field = await openManual();
    await userEvent.type(field, '  ZT-1  {Enter}');
    const sheet = await screen.findByRole('dialog', { name: 'Ticket valid' });
    expect(scans).toEqual([{ qrcode: 'ZT-1' }]);
    expect(sheet).toHaveTextContent(/Checked in at \d\d:\d\d/);
    for (const text of ['Ana Petrović', 'VIP · €80', 'ZT-1', '#100012']) expect(sheet).toHaveTextContent(text);
    expect(field).toHaveValue('');
    await userEvent.click(within(sheet).getByRole('button', { name: 'Continue' }));
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(screen.getByRole('tab', { name: 'Manual' })).toHaveAttribute('aria-selected', 'true');
  });

  it('upper-cases what is typed, wherever the caret is, and checks the code in capitals', async () => {
    answers['ZT-AB1'] = [200, valid('ZT-AB1')];
    const field = await openManual();
    await userEvent.type(field, 'zt-b1');
    expect(field).toHaveValue('ZT-B1');
    // Typing in the middle keeps the caret there.
    await userEvent.type(field, 'a', { initialSelectionStart: 3, initialSelectionEnd: 3 });
    expect(field).toHaveValue('ZT-AB1');
    expect((field as HTMLInputElement).selectionStart).toBe(4);
    await userEvent.type(field, ' {Enter}');
    await screen.findByRole('dialog', { name: 'Ticket valid' });
    expect(scans).toEqual([{ qrcode: 'ZT-AB1' }]);
  });

  it('"Scan next" after a refused ticket returns to a working camera', async () => {
    const camera = fakeCamera();
    answers['ZT-R'] = [422, { success: false, result: 'refunded', message: 'Refunded' }];
    const field = await openManual();
    await userEvent.type(field, 'ZT-R{Enter}');
    const sheet = await screen.findByRole('dialog', { name: 'Ticket invalid' });
    expect(sheet).toHaveTextContent('Order has been refunded');
    expect(sheet).toHaveTextContent('Ask the guest for the original ticket');
    expect(within(sheet).queryByTestId('no-camera-note')).toBeNull();
    await userEvent.click(within(sheet).getByRole('button', { name: 'Scan next' }));
    expect(screen.getByRole('tab', { name: 'Camera' })).toHaveAttribute('aria-selected', 'true');
    expect(await screen.findByTestId('camera-video')).toBeInTheDocument();
    camera.remove();
  });

  it('without a usable camera "Scan next" stays in manual entry and the sheet says why', async () => {
    // jsdom has no camera: the check on opening finds none.
    answers['ZT-R'] = [422, { success: false, result: 'refunded', message: 'Refunded' }];
    const field = await openManual();
    expect(useScannerScreenStore.getState().cameraGranted).toBe(false);
    await userEvent.type(field, 'ZT-R{Enter}');
    const sheet = await screen.findByRole('dialog', { name: 'Ticket invalid' });
    expect(within(sheet).getByTestId('no-camera-note')).toHaveTextContent('No camera is available, so the next code is typed by hand.');
    await userEvent.click(within(sheet).getByRole('button', { name: 'Scan next' }));
    expect(screen.getByRole('tab', { name: 'Manual' })).toHaveAttribute('aria-selected', 'true');
    expect(screen.getByRole('textbox', { name: 'Enter ticket code' })).toBeInTheDocument();
  });

  it.each<[string, 'Continue' | 'Scan next', [number, object], 'Camera' | 'Manual', boolean]>([
    ['"Continue" keeps camera mode, where the handheld scanner reads', 'Continue', [200, valid('ZT-1')], 'Camera', false],
    ['"Scan next" goes to manual entry', 'Scan next', [404, { success: false, result: 'not_found' }], 'Manual', true],
  ])('without a usable camera, after a handheld scan in camera mode, %s', async (_case, button, answer, tab, note) => {
    answers['ZT-1'] = answer;
    renderScreen();
    await screen.findByRole('heading', { name: 'Scan tickets with the camera' });
    handheldBurst('ZT-1');
    const sheet = await screen.findByRole('dialog');
    expect(within(sheet).queryByTestId('no-camera-note') !== null).toBe(note);
    await userEvent.click(within(sheet).getByRole('button', { name: button }));
    expect(screen.getByRole('tab', { name: tab })).toHaveAttribute('aria-selected', 'true');
  });

  it('a ticket of an unpaid order reads as not paid, with its details', async () => {
    const unpaid = valid('ZT-U');
    answers['ZT-U'] = [
      404,
      { success: false, result: 'not_found', message: 'The order of this ticket is not paid.', data: { ...unpaid.data, order: { ...unpaid.data.order, status_id: 1 }, checkin: null } },
    ];
    const field = await openManual();
    await userEvent.type(field, 'ZT-U{Enter}');
    const sheet = await screen.findByRole('dialog', { name: 'Not paid' });
    expect(sheet).toHaveTextContent("The order of this ticket hasn't been paid");
    expect(sheet).toHaveTextContent('#100012');
    expect(sheet).not.toHaveTextContent('Ask the guest for the original ticket');
  });

  it('a failed scan shows the toast and no sheet', async () => {
    answers['ZT-500'] = [500, { success: false, message: 'boom' }];
    const field = await openManual();
    await userEvent.type(field, 'ZT-500{Enter}');
    await waitFor(() => expect(toasts).toEqual([{ type: 'error', text1: "Couldn't verify ticket", text2: 'Check your connection and try again.' }]));
    expect(screen.queryByRole('dialog')).toBeNull();
  });
});

describe('result sheet', () => {
  it('"Undo check-in" reverts the check-in by its id and closes the sheet', async () => {
    answers['ZT-1'] = [200, valid('ZT-1')];
    renderScreen();
    await userEvent.click(screen.getByRole('tab', { name: 'Manual' }));
    await userEvent.type(screen.getByRole('textbox'), 'ZT-1{Enter}');
    await userEvent.click(await screen.findByRole('button', { name: 'Undo check-in' }));
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    expect(reverts).toEqual(['5']);
    expect(toasts).toEqual([{ type: 'success', text1: 'Check-in cancelled', text2: 'The ticket can be scanned again.' }]);
  });

  it.each([
    ['Enter', 'Enter'],
    ['Space', ' '],
    ['Escape', 'Escape'],
  ])('%s closes the sheet', async (_case, key) => {
    useScannerScreenStore.getState().setResult({ result: 'wrong_event', message: '', data: { event: { uuid: 'x', name: 'Jazz Evening', calendar_id: null, calendar_starts_at: null } } });
    renderScreen();
    const sheet = screen.getByRole('dialog', { name: 'Ticket for another event' });
    expect(sheet).toHaveTextContent('This ticket is for "Jazz Evening"');
    fireEvent.keyDown(sheet, { key });
    expect(screen.queryByRole('dialog')).toBeNull();
  });
});

describe('handheld scanner', () => {
  it('a burst in history mode is a scan; a second burst while the sheet shows is ignored and does not close it', async () => {
    answers['ZT-1'] = [200, valid('ZT-1')];
    renderScreen();
    await userEvent.click(screen.getByRole('tab', { name: 'History' }));
    await screen.findByText('Nothing yet');
    handheldBurst('ZT-1', screen.getByRole('tab', { name: 'History' }));
    const sheet = await screen.findByRole('dialog', { name: 'Ticket valid' });
    expect(scans).toEqual([{ qrcode: 'ZT-1' }]);
    handheldBurst('ZT-2', document.activeElement ?? document.body);
    await act(async () => {});
    expect(scans).toHaveLength(1);
    expect(sheet).toBeInTheDocument();
    // A person's Enter closes it.
    await userEvent.keyboard('{Enter}');
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it('the same code again at once is filtered out until the sheet closes', async () => {
    answers['ZT-1'] = [200, valid('ZT-1')];
    renderScreen();
    await userEvent.click(screen.getByRole('tab', { name: 'History' }));
    handheldBurst('ZT-1');
    await userEvent.click(await screen.findByRole('button', { name: 'Continue' }));
    handheldBurst('ZT-1');
    await screen.findByRole('dialog');
    expect(scans).toHaveLength(2);
  });

  it('in manual mode the keys go to the field instead', async () => {
    renderScreen();
    await userEvent.click(screen.getByRole('tab', { name: 'Manual' }));
    const field = screen.getByRole('textbox');
    await userEvent.type(field, 'ZT-7', { delay: null });
    expect(field).toHaveValue('ZT-7');
  });
});

describe('history, counters and camera', () => {
  it('lists recent scans with name or code, time, label, event and order number', async () => {
    server.use(
      http.get(api('/tickets/scan/history'), () =>
        HttpResponse.json({
          success: true,
          data: {
            history: [
              { id: 1, result: 'success', scanned_at: '2030-03-01T18:04:05Z', code: 'ZT-1', buyer_name: 'Ana', order_number: 100012, event: { name: 'Spring Gala' } },
              { id: 2, result: 'not_found', scanned_at: null, code: 'BAD', buyer_name: null, order_number: null, event: null },
              { id: 3, result: 'reverted', scanned_at: '2030-03-01T18:05:00Z', code: 'ZT-1', buyer_name: 'Ana', order_number: 100012, event: { name: 'Spring Gala' } },
            ],
          },
        }),
      ),
    );
    renderScreen();
    await userEvent.click(screen.getByRole('tab', { name: 'History' }));
    const rows = await screen.findAllByTestId('history-row');
    expect(rows[0]).toHaveTextContent(/Ana\d\d:\d\d · Accepted · Spring Gala#100012/);
    expect(rows[1]).toHaveTextContent('BADNot found');
    // An undone check-in is not a second acceptance.
    expect(rows[2]).toHaveTextContent(/Ana\d\d:\d\d · Undone · Spring Gala#100012/);
    expect(rows[2]).not.toHaveTextContent('Accepted');
    expect(rows[2]!.querySelector('[data-tone]')).toHaveAttribute('data-tone', 'neutral');
  });

  it('a failed history load shows the empty state', async () => {
    server.use(http.get(api('/tickets/scan/history'), () => HttpResponse.json({}, { status: 500 })));
    renderScreen();
    await userEvent.click(screen.getByRole('tab', { name: 'History' }));
    // The query's one retry comes first.
    expect(await screen.findByText('Tickets you scanned today will show up here.', {}, { timeout: 4000 })).toBeInTheDocument();
  });

  it('shows the counters in camera mode for an event, and asks for the camera when there is none', async () => {
    events = [gala];
    renderScreen();
    const stats = await screen.findByTestId('checkin-stats');
    expect(stats).toHaveTextContent('Entered12Sold80Check-in15%');
    expect(await screen.findByRole('heading', { name: 'Scan tickets with the camera' })).toBeInTheDocument();
    await userEvent.click(screen.getByRole('tab', { name: 'Manual' }));
    expect(screen.queryByTestId('checkin-stats')).toBeNull();
  });
});

describe('offline mode and the service', () => {
  it('the bar reads "Offline" while requests to the service get no answer, and "Online" once it answers again', async () => {
    events = [gala];
    let serviceUp = true;
    const down = () => (serviceUp ? undefined : HttpResponse.error());
    server.use(
      http.all(api('/*'), () => down()),
      http.get(api('/mobile/translations'), () => HttpResponse.json({ success: true, data: { locales: {} } })),
    );
    renderScreen();
    const bar = await screen.findByTestId('offline-status-bar');
    await waitFor(() => expect(bar).toHaveTextContent('Online'));
    serviceUp = false;
    await userEvent.click(screen.getByRole('tab', { name: 'Manual' }));
    await userEvent.type(screen.getByRole('textbox'), 'ZT-1{Enter}');
    await waitFor(() => expect(bar).toHaveTextContent('Offline'));
    expect(bar).not.toHaveTextContent('Online');
    serviceUp = true;
    // The probe asks again a second after the failure.
    await waitFor(() => expect(bar).toHaveTextContent('Online'), { timeout: 3000 });
  });

  it('a window whose storage does not persist warns instead of offering offline mode', async () => {
    persistence.value = 'not-persistent';
    events = [gala];
    renderScreen();
    const warning = await screen.findByTestId('storage-warning');
    expect(warning).toHaveTextContent('Offline mode is off in this window');
    expect(warning).toHaveTextContent('This window keeps no data once it is closed');
    expect(warning).toHaveTextContent('Online');
    expect(screen.queryByTestId('offline-status-bar')).toBeNull();
    expect(screen.queryByRole('button', { name: 'Download' })).toBeNull();
  });

  it.each(['persistent', 'unknown'] as const)('storage that is %s keeps the offline status bar', async (value) => {
    persistence.value = value;
    events = [gala];
    renderScreen();
    expect(await screen.findByTestId('offline-status-bar')).toBeInTheDocument();
    expect(screen.queryByTestId('storage-warning')).toBeNull();
  });
});

describe('offline', () => {
  const stored = manifestOf([ticket(21, 'ZT-OFF-1'), ticket(22, 'ZT-OFF-2')], 'ev-9');

  it.each<[string, () => Response]>([
    ['the service fails', () => HttpResponse.json({ success: false }, { status: 500 })],
    ['the service is unreachable', () => HttpResponse.error()],
  ])('when %s, the events with stored tickets are offered and decide the scan', async (_case, answer) => {
    await offlineStore.saveManifest('ev-9', stored, { nextDateStart: '2030-05-01T19:00:00Z' });
    server.use(http.get(api('/scanner/events'), answer));
    renderScreen();
    await waitFor(() => expect(card()).toHaveTextContent('Spring Gala'), { timeout: 5000 });
    expect(card()).toHaveTextContent('auto');
    expect(card()).toHaveTextContent('1 May');
    await waitFor(() => expect(screen.getByTestId('offline-status-bar')).toHaveTextContent('Offline ready · 2 tickets'));
    await userEvent.click(screen.getByRole('tab', { name: 'Manual' }));
    await userEvent.type(screen.getByRole('textbox', { name: 'Enter ticket code' }), 'zt-off-1{Enter}');
    expect(await screen.findByRole('dialog', { name: 'Ticket valid' })).toHaveTextContent('ZT-OFF-1');
    expect(scans).toEqual([]);
  });

  it('when the service answers, its list is used without the stored events', async () => {
    await offlineStore.saveManifest('ev-9', stored);
    events = [meetup];
    renderScreen();
    await waitFor(() => expect(card()).toHaveTextContent('Tech Meetup'));
    await userEvent.click(screen.getByRole('button', { name: 'Change event' }));
    expect(within(screen.getByRole('dialog', { name: 'Pick event' })).queryByRole('option', { name: /Spring Gala/ })).toBeNull();
  });

  it('after an upload with conflicts the staff can list them and clear them', async () => {
    events = [gala];
    await offlineStore.saveManifest('ev-1', manifestOf([ticket(31, 'ZT-C-1'), ticket(32, 'ZT-C-2')], 'ev-1'));
    server.use(
      http.post(api('/events/ev-1/checkin/sync'), async ({ request }) => {
        const { checkins } = (await request.json()) as { checkins: Array<{ client_nonce: string; ticket_code: string }> };
        const results = checkins.map((c) => ({ client_nonce: c.client_nonce, result: 'already_checked_in', checkin: { id: 5, checked_in_at: '2030-03-01T17:02:00Z' } }));
        return HttpResponse.json({ success: true, data: { results, summary: { applied: 0, already_checked_in: results.length } } });
      }),
    );
    renderScreen();
    await userEvent.click(await screen.findByRole('tab', { name: 'Manual' }));
    await userEvent.type(screen.getByRole('textbox', { name: 'Enter ticket code' }), 'ZT-C-2{Enter}');
    await screen.findByRole('dialog', { name: 'Ticket valid' });
    // The automatic upload sends it at once; the toast keeps its words.
    await waitFor(() => expect(toasts).toContainEqual({ type: 'info', text1: 'Sync complete', text2: 'Uploaded 0 · conflicts 1' }));
    await userEvent.click(screen.getByRole('button', { name: 'Continue' }));
    await userEvent.click(await screen.findByRole('button', { name: 'Show conflicts' }));
    const sheet = screen.getByRole('dialog', { name: 'Conflicting scans' });
    const row = within(sheet).getByTestId('conflict-row');
    for (const text of ['ZT-C-2', 'Ana Petrović', 'Already used', 'Scanned here', 'Checked in on the service', '1 Mar, ']) expect(row).toHaveTextContent(text);
    await userEvent.click(within(sheet).getByRole('button', { name: 'Clear list' }));
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    expect(screen.queryByRole('button', { name: 'Show conflicts' })).toBeNull();
  });
});
