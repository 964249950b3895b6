import { describe, expect, it } from 'vitest';
import type { ManifestTicket } from './checkin.records';
import { decideLocally, newClientNonce, type ManifestInfo, type TicketFacts } from './localCheck';
import { EVENT, manifestOf, order, ticket } from './testFixtures';

const NOW = new Date('2025-03-01T18:04:05.120Z');
const scan = { now: NOW, nonce: () => '0f0e0d0c-0b0a-4908-8706-050403020100' };
const FIRST_SCAN = '2025-03-01T17:55:00.000Z';
const CONFIRMED_AT = '2025-03-01T17:40:00.000Z';

const manifest = manifestOf([]);
const info: ManifestInfo = { event_uuid: EVENT, name: manifest.event.name, stats: manifest.stats };

const paid = ticket(1, 'PAID-1');
const used = ticket(5, 'USED-5', { checkin: { id: 91, checked_in_at: '2025-03-01T17:30:00Z' } });
const none: TicketFacts = { verdict: null, queued: null };

describe('local check', () => {
  it.each<[string, ManifestTicket, TicketFacts, string | null, { id: number; checked_in_at: string } | null]>([
    // case, ticket, what the device knows, expected result (null = miss), expected check-in
    ['a paid ticket is accepted and queued', paid, none, 'success', { id: 0, checked_in_at: NOW.toISOString() }],
    ['a ticket without an order is accepted', ticket(2, 'NOORDER-2', { order: null, calendar: null }), none, 'success', { id: 0, checked_in_at: NOW.toISOString() }],
    ['a refunded ticket that is also checked in is refunded', ticket(3, 'R-3', { order: order({ is_refunded: true }), checkin: used.checkin }), none, 'refunded', null],
    ['order status 7 is refunded, whatever the service confirmed', ticket(4, 'S7-4', { order: order({ status_id: 7 }) }), { verdict: { kind: 'confirmed', checkin_id: 1, checked_in_at: CONFIRMED_AT }, queued: null }, 'refunded', null],
    ['a ticket checked in when the manifest was taken gives that check-in', used, none, 'already_checked_in', { id: 91, checked_in_at: '2025-03-01T17:30:00Z' }],
    ['an order awaiting payment is for the service to decide', ticket(6, 'P-6', { order: order({ status_id: 1 }) }), none, null, null],
    ['the second local scan gives the time of the first', paid, { verdict: null, queued: { scanned_at: FIRST_SCAN } }, 'already_checked_in', { id: 0, checked_in_at: FIRST_SCAN }],
    // Rows below were admitted a second time before: the manifest alone showed them unused.
    ['uploaded and confirmed: used at the service time', paid, { verdict: { kind: 'confirmed', checkin_id: 512, checked_in_at: CONFIRMED_AT }, queued: null }, 'already_checked_in', { id: 512, checked_in_at: CONFIRMED_AT }],
    ['refused at upload as refunded: refunded', paid, { verdict: { kind: 'refused', result: 'refunded' }, queued: null }, 'refunded', null],
    ['refused online as unpaid: that refusal', ticket(6, 'P-6', { order: order({ status_id: 1 }) }), { verdict: { kind: 'refused', result: 'unpaid' }, queued: null }, 'unpaid', null],
    ['refused at upload as not found (cancelled): not found', paid, { verdict: { kind: 'refused', result: 'not_found' }, queued: null }, 'not_found', null],
    // An online undo frees the ticket, though the manifest shows its old check-in.
    ['undone online after the manifest: accepted', used, { verdict: { kind: 'cleared' }, queued: null }, 'success', { id: 0, checked_in_at: NOW.toISOString() }],
    ['undone online but queued again since: used', used, { verdict: { kind: 'cleared' }, queued: { scanned_at: FIRST_SCAN } }, 'already_checked_in', { id: 0, checked_in_at: FIRST_SCAN }],
  ])('%s', (_case, t, facts, result, checkin) => {
    const outcome = decideLocally(info, t, facts, scan);
    if (result === null) {
      expect(outcome).toEqual({ kind: 'miss' });
      return;
    }
    expect(outcome.kind).toBe('result');
    if (outcome.kind !== 'result') return;
    expect(outcome.result.result).toBe(result);
    if (checkin === null) expect(outcome.result.data?.checkin).toBeNull();
    else expect(outcome.result.data?.checkin).toMatchObject(checkin);
    expect(outcome.pending !== null).toBe(result === 'success');
  });

  it('builds a full result from the manifest and a queue record for an accepted ticket', () => {
    const outcome = decideLocally(info, paid, none, scan);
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
    const outcome = decideLocally(info, ticket(2, 'N', { order: null, calendar: null }), none, scan);
    expect(outcome.kind === 'result' && outcome.result.data).toMatchObject({
      order: null,
      event: { calendar_id: null, calendar_starts_at: null },
    });
  });

  it('an order without its buyer fails the check, so the scan goes on as a miss', () => {
    expect(() => decideLocally(info, ticket(1, 'B', { order: { ...order(), buyer: undefined } }), none, scan)).toThrow(/without its buyer/);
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
