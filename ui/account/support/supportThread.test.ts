import { describe, expect, it } from 'vitest';
import { formatTicketCode, threadItems, validateTicket } from './supportThread';

describe('ticket codes', () => {
  it.each<[number, string]>([
    [7, '#T-0007'],
    [42, '#T-0042'],
    [1234, '#T-1234'],
    [12345, '#T-12345'],
  ])('%i reads %s', (id, code) => expect(formatTicketCode(id)).toBe(code));
});

const msg = (id: number, created_at: string | null) => ({ id, sender: 'organizer', body: 'x', created_at });

describe('date dividers of a thread', () => {
  it.each<[string, ReturnType<typeof msg>[], string[]]>([
    ['one date, one divider', [msg(1, '2025-06-01T10:00:00Z'), msg(2, '2025-06-01T18:00:00Z')], ['d', 'm1', 'm2']],
    ['a new date, a new divider', [msg(1, '2025-06-01T10:00:00Z'), msg(2, '2025-06-02T09:00:00Z')], ['d', 'm1', 'd', 'm2']],
    ['an undated message gets none', [msg(1, '2025-06-01T10:00:00Z'), msg(2, null)], ['d', 'm1', 'm2']],
    ['after an undated one, a new date still gets one', [msg(1, null), msg(2, '2025-06-02T09:00:00Z')], ['m1', 'd', 'm2']],
    ['the same date after an undated one gets none', [msg(1, '2025-06-01T10:00:00Z'), msg(2, null), msg(3, '2025-06-01T11:00:00Z')], ['d', 'm1', 'm2', 'm3']],
  ])('%s', (_case, messages, shape) => {
    expect(threadItems(messages).map((i) => (i.kind === 'divider' ? 'd' : `m${i.message.id}`))).toEqual(shape);
  });
});

describe('the new-ticket form', () => {
  it.each<[string, string, string, object]>([
    ['both filled', 'Payout', 'When?', {}],
    ['blanks only', '  ', ' \n ', { subject: 'subjectRequired', body: 'bodyRequired' }],
    ['a subject too long', 'x'.repeat(256), 'ok', { subject: 'subjectMax' }],
    ['a subject at the limit', 'x'.repeat(255), 'ok', {}],
    ['a body too long', 'ok', 'x'.repeat(20001), { body: 'bodyMax' }],
  ])('%s', (_case, subject, body, problems) => {
    expect(validateTicket(subject, body)).toEqual(problems);
  });
});
