import { describe, expect, it } from 'vitest';
import type { ConfirmedCheckin, PendingCheckin } from './checkin.records';
import { decideLocally, indexManifest, newClientNonce, type LocalCheckins } from './localCheck';
import { EVENT, manifestOf, order, ticket } from './testFixtures';

const NOW = new Date('2025-03-01T18:04:05.120Z');
const scan = { eventUuid: EVENT, now: NOW, nonce: () => '0f0e0d0c-0b0a-4908-8706-050403020100' };
const FIRST_SCAN = '2025-03-01T17:55:00.000Z';
const CONFIRMED_AT = '2025-03-01T17:40:00.000Z';

const manifest = manifestOf([
  ticket(1, 'PAID-1'),
  ticket(2, 'NOORDER-2', { order: null, calendar: null }),
  ticket(3, 'REFUNDED-3', { order: order({ is_refunded: true }), checkin: { id: 90, checked_in_at: '2025-03-01T17:00:00Z' } }),
  ticket(4, 'STATUS7-4', { order: order({ status_id: 7 }) }),
  ticket(5, 'USED-5', { checkin: { id: 91, checked_in_at: '2025-03-01T17:30:00Z' } }),
  ticket(6, 'PENDING-6', { order: order({ status_id: 1 }) }),
  ticket(7, 'QUEUED-7'),
  ticket(8, 'CONFIRMED-8'),
  ticket(9, 'DUP'),
  ticket(10, 'DUP', { order: order({ is_refunded: true }) }),
]);
const indexed = indexManifest(manifest);

const queued: PendingCheckin = {
  client_nonce: 'aaaaaaaa-aaaa-4aaa-8aaa-aaaaaaaaaaaa',
  event_uuid: EVENT,
  ticket_id: 7,
  ticket_code: 'QUEUED-7',
  scanned_at: FIRST_SCAN,
  local_result: 'success',
};
const confirmed: ConfirmedCheckin = { ticket_id: 8, checkin_id: 512, checked_in_at: CONFIRMED_AT, confirmed_at: 1 };
const local: LocalCheckins = { queue: [queued], confirmed: { '8': confirmed } };

describe('local check', () => {
  it.each<[string, string, string | null, { id: number; checked_in_at: string } | null, boolean]>([
    // case, code, expected result (null = miss), expected check-in, queues a record
    ['a paid ticket is accepted and queued', 'PAID-1', 'success', { id: 0, checked_in_at: NOW.toISOString() }, true],
    ['a ticket without an order is accepted', 'NOORDER-2', 'success', { id: 0, checked_in_at: NOW.toISOString() }, true],
    ['a refunded ticket that is also checked in is refunded', 'REFUNDED-3', 'refunded', null, false],
    ['order status 7 is refunded', 'STATUS7-4', 'refunded', null, false],
    ['a ticket checked in on the service gives that check-in', 'USED-5', 'already_checked_in', { id: 91, checked_in_at: '2025-03-01T17:30:00Z' }, false],
    ['an order awaiting payment is for the service to decide', 'PENDING-6', null, null, false],
    ['the second local scan gives the time of the first', 'QUEUED-7', 'already_checked_in', { id: 0, checked_in_at: FIRST_SCAN }, false],
    ['a ticket the service confirmed after an upload is used', 'CONFIRMED-8', 'already_checked_in', { id: 512, checked_in_at: CONFIRMED_AT }, false],
    ['the first ticket with a code wins', 'DUP', 'success', { id: 0, checked_in_at: NOW.toISOString() }, true],
    ['another letter case is a miss', 'paid-1', null, null, false],
    ['an unknown code is a miss', 'NOPE', null, null, false],
  ])('%s', (_case, code, result, checkin, queues) => {
    const outcome = decideLocally(indexed, code, local, scan);
    if (result === null) {
      expect(outcome).toEqual({ kind: 'miss' });
      return;
    }
    expect(outcome.kind).toBe('result');
    if (outcome.kind !== 'result') return;
    expect(outcome.result.result).toBe(result);
    if (checkin === null) expect(outcome.result.data?.checkin).toBeNull();
    else expect(outcome.result.data?.checkin).toMatchObject(checkin);
    expect(outcome.pending !== null).toBe(queues);
  });

  it('builds a full result from the manifest and a queue record for an accepted ticket', () => {
    const outcome = decideLocally(indexed, 'PAID-1', { queue: [], confirmed: {} }, scan);
    expect(outcome).toEqual({
      kind: 'result',
      pending: {
        client_nonce: '0f0e0d0c-0b0a-4908-8706-050403020100',
        event_uuid: EVENT,
        ticket_id: 1,
        ticket_code: 'PAID-1',
        scanned_at: '2025-03-01T18:04:05.120Z',
        local_result: 'success',
      },
      result: {
        result: 'success',
        message: '',
        data: {
          ticket: { id: 1, code: 'PAID-1', category_name: 'Standard', price: 1500, currency_code: 'RSD' },
          order: { signature: 'sig-1', number: 1001, status_id: 2, buyer: { name: 'Ana Petrović', email: 'ana@example.test', phone: '' } },
          event: { uuid: EVENT, name: 'Spring Gala', calendar_id: 7, calendar_starts_at: '2025-03-01T18:00:00Z' },
          expected_event: null,
          checkin: { id: 0, checked_in_at: '2025-03-01T18:04:05.120Z', client_nonce: '0f0e0d0c-0b0a-4908-8706-050403020100' },
          previous_check_ins: [],
          stats: manifest.stats,
        },
      },
    });
  });

  it('a ticket without a date gives null calendar fields and no order gives a null order', () => {
    const outcome = decideLocally(indexed, 'NOORDER-2', { queue: [], confirmed: {} }, scan);
    expect(outcome.kind === 'result' && outcome.result.data).toMatchObject({
      order: null,
      event: { calendar_id: null, calendar_starts_at: null },
    });
  });

  it('an order without its buyer fails the check, so the scan goes on as a miss', () => {
    const broken = indexManifest(manifestOf([ticket(1, 'B', { order: { ...order(), buyer: undefined } })]));
    expect(() => decideLocally(broken, 'B', { queue: [], confirmed: {} }, scan)).toThrow(/without its buyer/);
  });
});

describe('client nonce', () => {
  it.each<[string, number]>([
    ['all bits clear', 0x00],
    ['all bits set', 0xff],
    ['mixed bits', 0x5a],
  ])('is a lower-case version-4 UUID with %s', (_case, byte) => {
    const nonce = newClientNonce((bytes) => bytes.fill(byte));
    expect(nonce).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
  });

  it('differs between scans', () => {
    const nonces = new Set(Array.from({ length: 1000 }, () => newClientNonce()));
    expect(nonces.size).toBe(1000);
  });
});
