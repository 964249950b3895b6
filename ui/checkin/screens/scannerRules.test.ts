import { describe, expect, it } from 'vitest';
import type { ScannerEvent, ScanResult } from '../checkin.records';
import {
  acceptReading,
  detailRows,
  effectiveEvent,
  explainsMissingCamera,
  formatTicketPrice,
  historyLabelKey,
  historyTone,
  modeAfterResult,
  presentResult,
  viewfinderEdge,
  type Reading,
  type ScannerMode,
  type SheetExit,
} from './scannerRules';

const gala: ScannerEvent = { uuid: 'ev-1', name: 'Spring Gala', next_calendar: null };
const meetup: ScannerEvent = { uuid: 'ev-2', name: 'Meetup', next_calendar: { date_start: '2025-03-01T18:00:00Z' } };

describe('duplicate filter of camera readings', () => {
  const last: Reading = { text: 'ZT-1', at: 10_000 };
  it.each<[string, string, number, Reading | null, boolean, boolean]>([
    ['first reading', 'ZT-1', 10_000, null, false, true],
    ['same code 200 ms later', 'ZT-1', 10_200, last, false, false],
    ['same code 1499 ms later', 'ZT-1', 11_499, last, false, false],
    ['same code exactly 1500 ms later', 'ZT-1', 11_500, last, false, true],
    ['different code at once', 'ZT-2', 10_100, last, false, true],
    ['same code after the sheet closed (last reading forgotten)', 'ZT-1', 10_300, null, false, true],
    ['while a result is shown or a scan runs', 'ZT-2', 20_000, last, true, false],
    ['empty reading', '', 20_000, null, false, false],
    ['blank reading', '   ', 20_000, null, false, false],
  ])('%s', (_case, text, now, previous, busy, accepted) => {
    const outcome = acceptReading(text, now, previous, busy);
    expect(outcome).toEqual(accepted ? { text, at: now } : null);
  });
});

describe('effective event', () => {
  it.each<[string, ScannerEvent | null, ScannerEvent[], { uuid: string | null; isAuto: boolean }]>([
    ['nothing listed, nothing picked', null, [], { uuid: null, isAuto: false }],
    ['one event listed is taken automatically', null, [gala], { uuid: 'ev-1', isAuto: true }],
    ['several events listed: all events', null, [gala, meetup], { uuid: null, isAuto: false }],
    ['a picked event wins over the list', meetup, [gala, meetup], { uuid: 'ev-2', isAuto: false }],
    ['a picked event is not auto even when it is the only one', gala, [gala], { uuid: 'ev-1', isAuto: false }],
    ['a picked event stays while the list is empty', meetup, [], { uuid: 'ev-2', isAuto: false }],
  ])('%s', (_case, picked, events, expected) => {
    const { event, isAuto } = effectiveEvent(picked, events);
    expect({ uuid: event?.uuid ?? null, isAuto }).toEqual(expected);
  });
});

describe('the mode after a result sheet', () => {
  it.each<[string, SheetExit, ScannerMode, boolean | null, ScannerMode, boolean]>([
    ['"Scan next" from manual entry goes to a working camera', 'scan-next', 'manual', true, 'camera', false],
    ['"Scan next" from history goes to a working camera', 'scan-next', 'history', true, 'camera', false],
    ['"Scan next" with a camera not yet asked for goes to the camera, which asks', 'scan-next', 'manual', null, 'camera', false],
    ['"Scan next" without a usable camera stays in manual entry', 'scan-next', 'manual', false, 'manual', true],
    ['"Scan next" from history without a usable camera goes to manual entry', 'scan-next', 'history', false, 'manual', true],
    ['"Scan next" in camera mode without a usable camera goes to manual entry', 'scan-next', 'camera', false, 'manual', true],
    ['"Continue" keeps manual entry with a camera', 'continue', 'manual', true, 'manual', false],
    ['"Continue" keeps manual entry without a camera, and says why', 'continue', 'manual', false, 'manual', true],
    ['"Continue" keeps a working camera', 'continue', 'camera', true, 'camera', false],
    ['"Continue" keeps camera mode without a camera: a handheld scanner reads there', 'continue', 'camera', false, 'camera', false],
    ['"Continue" keeps history, where no camera is missed', 'continue', 'history', false, 'history', false],
  ])('%s', (_case, exit, mode, granted, next, note) => {
    expect(modeAfterResult(exit, mode, granted)).toBe(next);
    expect(explainsMissingCamera(exit, mode, granted)).toBe(note);
  });
});

describe('ticket price with its currency prefix', () => {
  it.each<[string, number, string | null, string]>([
    ['euro, whole', 25, 'EUR', '€25'],
    ['dollar with cents', 12.5, 'USD', '$12.50'],
    ['rouble', 1500, 'RUB', '₽1500'],
    ['dinar with a space', 1500, 'RSD', 'din 1500'],
    ['lower-case code', 10, 'eur', '€10'],
    ['other currency: code and space', 3.25, 'GBP', 'GBP 3.25'],
    ['no currency', 99.9, null, '99.90'],
    ['free', 0, 'EUR', '€0'],
  ])('%s', (_case, price, currency, text) => {
    expect(formatTicketPrice(price, currency)).toBe(text);
  });
});

describe('result sheet details', () => {
  const full: ScanResult = {
    result: 'success',
    message: '',
    data: {
      ticket: { id: 1, code: 'ZT-1', category_name: 'VIP', price: 80, currency_code: 'EUR' },
      order: { signature: 's', number: 100012, status_id: 2, buyer: { name: 'Ana Petrović', email: null, phone: null } },
      event: { uuid: 'ev-1', name: 'Spring Gala', calendar_id: null, calendar_starts_at: null },
      checkin: { id: 7, checked_in_at: '2025-03-01T18:04:05Z' },
    },
  };
  it.each<[string, ScanResult, Array<[string, string]>]>([
    ['every row', full, [['scanner.result.fieldName', 'Ana Petrović'], ['scanner.result.fieldType', 'VIP · €80'], ['scanner.result.fieldNumber', 'ZT-1'], ['scanner.result.fieldOrder', '#100012']]],
    ['no price: the category alone', { ...full, data: { ticket: { id: 1, code: 'ZT-1', category_name: 'Free entry', price: null, currency_code: null } } }, [['scanner.result.fieldType', 'Free entry'], ['scanner.result.fieldNumber', 'ZT-1']]],
    ['another event with nothing else: its name', { result: 'wrong_event', message: '', data: { event: { uuid: 'x', name: 'Jazz Evening', calendar_id: null, calendar_starts_at: null } } }, [['scanner.result.fieldName', 'Jazz Evening']]],
    ['not found without details', { result: 'not_found', message: '', data: null }, []],
  ])('%s', (_case, result, rows) => {
    expect(detailRows(result).map((r) => [r.labelKey, r.value])).toEqual(rows);
  });

  it.each([
    ['success', 'success', 'scanner.result.successTitle', false],
    ['already_checked_in', 'warning', 'scanner.result.alreadyTitle', false],
    ['wrong_event', 'warning', 'scanner.result.wrongEventTitle', false],
    ['refunded', 'error', 'scanner.result.refundedTitle', true],
    ['not_found', 'error', 'scanner.result.notFoundTitle', true],
    ['a code the client does not know', 'error', 'scanner.result.notFoundTitle', true],
  ])('%s is shown as %s', (code, tone, titleKey, note) => {
    expect(presentResult({ result: code, data: null })).toMatchObject({ tone, titleKey, showNote: note });
  });
});

describe('a refusal for an unpaid order reads as unpaid', () => {
  const withOrder = (result: string, order: object | null): ScanResult => ({
    result,
    message: 'The order of this ticket is not paid.',
    data: { order: order as NonNullable<ScanResult['data']>['order'] },
  });
  it.each<[string, ScanResult, string]>([
    ['not found, order pending (1)', withOrder('not_found', { status_id: 1 }), 'scanner.result.unpaidTitle'],
    ['not found, order awaiting a manual payment (5)', withOrder('not_found', { status_id: 5 }), 'scanner.result.unpaidTitle'],
    ['not found, a status this client does not know', withOrder('not_found', { status_id: 12 }), 'scanner.result.unpaidTitle'],
    ['not found, order paid (2): the ticket itself is not valid', withOrder('not_found', { status_id: 2 }), 'scanner.result.notFoundTitle'],
    ['not found, order cancelled (3)', withOrder('not_found', { status_id: 3 }), 'scanner.result.notFoundTitle'],
    ['not found, order refunded (4)', withOrder('not_found', { status_id: 4 }), 'scanner.result.notFoundTitle'],
    ['not found, order refunded (7)', withOrder('not_found', { status_id: 7 }), 'scanner.result.notFoundTitle'],
    ['not found, order marked refunded', withOrder('not_found', { status_id: 1, is_refunded: true }), 'scanner.result.notFoundTitle'],
    ['not found, order without a status', withOrder('not_found', { number: 5 }), 'scanner.result.notFoundTitle'],
    ['not found, no order', withOrder('not_found', null), 'scanner.result.notFoundTitle'],
    ['not found, no details', { result: 'not_found', message: '', data: null }, 'scanner.result.notFoundTitle'],
    ['a check-in of an unpaid order is still a check-in', withOrder('success', { status_id: 1 }), 'scanner.result.successTitle'],
    ['refunded stays refunded', withOrder('refunded', { status_id: 1 }), 'scanner.result.refundedTitle'],
  ])('%s', (_case, result, titleKey) => {
    expect(presentResult(result).titleKey).toBe(titleKey);
  });

  it('is a warning with its own subtitle and no hint of a fake ticket', () => {
    expect(presentResult(withOrder('not_found', { status_id: 1 }))).toEqual({
      tone: 'warning',
      icon: 'alert-triangle',
      titleKey: 'scanner.result.unpaidTitle',
      subtitleKey: 'scanner.result.unpaidSubtitle',
      showNote: false,
    });
  });
});

describe('history rows', () => {
  it.each<[string, string, string | null]>([
    ['success', 'success', 'scanner.history.result.success'],
    ['already_checked_in', 'warning', 'scanner.history.result.already_checked_in'],
    ['wrong_event', 'warning', 'scanner.history.result.wrong_event'],
    ['refunded', 'error', 'scanner.history.result.refunded'],
    ['not_found', 'error', 'scanner.history.result.not_found'],
    ['reverted', 'neutral', 'scanner.history.result.reverted'],
    ['something new', 'error', null],
  ])('%s: %s tone, label %s', (code, tone, labelKey) => {
    expect(historyTone(code)).toBe(tone);
    expect(historyLabelKey(code)).toBe(labelKey);
  });
});

describe('viewfinder edge', () => {
  it.each([
    [200, 220],
    [284, 220],
    [400, 336],
    [484, 420],
    [1280, 420],
  ])('window %i px wide gives %i px', (width, edge) => {
    expect(viewfinderEdge(width)).toBe(edge);
  });

  it.each([
    [1280, 1000, 420],
    [1280, 840, 340],
    [960, 720, 220],
    [1280, 500, 220],
    [400, 1000, 336],
  ])('window %i x %i px gives %i px', (width, height, edge) => {
    expect(viewfinderEdge(width, height)).toBe(edge);
  });
});
