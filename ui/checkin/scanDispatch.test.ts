import { describe, expect, it, vi } from 'vitest';
import type { ScanResult } from './checkin.records';
import type { OfflineScanOutcome } from './localCheck';
import { dispatchScannedCode, NOT_FOUND_OFFLINE } from './scanDispatch';

const LOCAL: ScanResult = { result: 'success', message: '', data: { checkin: { id: 0, checked_in_at: 'now' } } };
const SERVER: ScanResult = { result: 'already_checked_in', message: 'used', data: null };
const pending = { client_nonce: 'n', event_uuid: 'ev', ticket_id: 1, ticket_code: 'C', scanned_at: 'now', local_result: 'success' as const };

type Local = 'accepted' | 'refused' | 'miss' | 'unreadable' | 'throws';
const localAnswers: Record<Local, () => Promise<OfflineScanOutcome>> = {
  accepted: async () => ({ kind: 'result', result: LOCAL, pending }),
  refused: async () => ({ kind: 'result', result: { ...LOCAL, result: 'refunded' }, pending: null }),
  miss: async () => ({ kind: 'miss' }),
  unreadable: async () => ({ kind: 'miss', unreadable: true }),
  throws: async () => {
    throw new Error('storage broken');
  },
};

describe('dispatch of a scanned code', () => {
  it.each<[string, { text?: string; event: string | null; online: boolean; local: Local; server?: 'ok' | 'fails' }, { shown: string | null; local: boolean; server: boolean; queued?: boolean; failed?: boolean; unreadableToast?: boolean }]>([
    ['a local acceptance is shown and re-reads the queue', { event: 'ev', online: true, local: 'accepted' }, { shown: 'success', local: true, server: false, queued: true }],
    ['a local refusal is shown without asking the service', { event: 'ev', online: true, local: 'refused' }, { shown: 'refunded', local: true, server: false }],
    ['a miss online goes to the service', { event: 'ev', online: true, local: 'miss' }, { shown: 'already_checked_in', local: true, server: true }],
    ['a broken local check online goes to the service', { event: 'ev', online: true, local: 'throws' }, { shown: 'already_checked_in', local: true, server: true }],
    ['a miss offline is not found', { event: 'ev', online: false, local: 'miss' }, { shown: 'not_found', local: true, server: false }],
    ['a record that did not open goes to the service online', { event: 'ev', online: true, local: 'unreadable' }, { shown: 'already_checked_in', local: true, server: true }],
    ['a record that did not open offline is not found, and says why', { event: 'ev', online: false, local: 'unreadable' }, { shown: 'not_found', local: true, server: false, unreadableToast: true }],
    ['a broken local check offline is not found', { event: 'ev', online: false, local: 'throws' }, { shown: 'not_found', local: true, server: false }],
    ['all events online go straight to the service', { event: null, online: true, local: 'accepted' }, { shown: 'already_checked_in', local: false, server: true }],
    ['all events offline are not found', { event: null, online: false, local: 'accepted' }, { shown: 'not_found', local: false, server: false }],
    ['a failing service shows the toast and no result', { event: 'ev', online: true, local: 'miss', server: 'fails' }, { shown: null, local: true, server: true, failed: true }],
    ['blank text does nothing', { text: '   ', event: 'ev', online: true, local: 'accepted' }, { shown: null, local: false, server: false }],
  ])('%s', async (_case, setup, expected) => {
    const checkLocally = vi.fn(localAnswers[setup.local]);
    const scanOnline = vi.fn(async () => {
      if (setup.server === 'fails') throw new Error('timeout of 15000ms exceeded');
      return SERVER;
    });
    const show = vi.fn();
    const onQueued = vi.fn();
    const onScanFailed = vi.fn();
    const recordOnline = vi.fn(async () => undefined);
    const onUnreadableOffline = vi.fn();
    await dispatchScannedCode(setup.text ?? '  BJN-00128 ', { eventUuid: setup.event, isOnline: setup.online, checkLocally, scanOnline, recordOnline, onQueued, show, onScanFailed, onUnreadableOffline });
    expect(onUnreadableOffline).toHaveBeenCalledTimes(expected.unreadableToast ? 1 : 0);

    expect(show.mock.calls.map(([r]) => (r as ScanResult).result)).toEqual(expected.shown ? [expected.shown] : []);
    expect(checkLocally.mock.calls).toEqual(expected.local ? [['ev', 'BJN-00128']] : []);
    expect(scanOnline.mock.calls).toEqual(expected.server ? [['BJN-00128', setup.event]] : []);
    expect(onQueued).toHaveBeenCalledTimes(expected.queued ? 1 : 0);
    expect(onScanFailed).toHaveBeenCalledTimes(expected.failed ? 1 : 0);
    if (expected.shown === 'not_found') expect(show).toHaveBeenCalledWith(NOT_FOUND_OFFLINE);
    // Every answer of the service is kept beside the event's manifest (the store ignores events without one).
    expect(recordOnline.mock.calls).toEqual(expected.server && !expected.failed && setup.event ? [[setup.event, SERVER]] : []);
  });

  it.each<[string, string | null, ScanResult, string[]]>([
    ['with an event, under that event', 'ev', SERVER, ['ev']],
    ['for all events, under the event the answer names', null, { ...SERVER, data: { event: { uuid: 'ev-9', name: 'x', calendar_id: null, calendar_starts_at: null } } }, ['ev-9']],
    ['for all events, nothing when the answer names none', null, SERVER, []],
  ])('an online answer is recorded %s, before it is shown', async (_case, event, answer, recordedFor) => {
    const order: string[] = [];
    const recordOnline = vi.fn(async (e: string) => void order.push(`record ${e}`));
    const show = vi.fn(() => void order.push('show'));
    await dispatchScannedCode('C-1', {
      eventUuid: event,
      isOnline: true,
      checkLocally: localAnswers.miss,
      scanOnline: async () => answer,
      recordOnline,
      onQueued: vi.fn(),
      show,
      onScanFailed: vi.fn(),
      onUnreadableOffline: vi.fn(),
    });
    expect(order).toEqual([...recordedFor.map((e) => `record ${e}`), 'show']);
  });

  it('a failing record does not keep the result from the door', async () => {
    const show = vi.fn();
    const recordOnline = async () => {
      throw new Error('storage full');
    };
    await dispatchScannedCode('C-1', { eventUuid: 'ev', isOnline: true, checkLocally: localAnswers.miss, scanOnline: async () => SERVER, recordOnline, onQueued: vi.fn(), show, onScanFailed: vi.fn(), onUnreadableOffline: vi.fn() });
    expect(show).toHaveBeenCalledWith(SERVER);
  });
});
