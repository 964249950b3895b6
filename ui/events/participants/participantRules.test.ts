import { describe, expect, it } from 'vitest';
import { sanitizeFileHint } from '../../core/download';
import type { Participant } from '../events.records';
import { entryBadge, exportFileName, participantContacts, participantDisplayName, participantInitials, shownAnswers } from './participantRules';

const person = (fields: Partial<Participant>): Participant => ({ participant_key: 'k', ...fields });

describe('who a participant is shown as', () => {
  it.each([
    ['the trimmed name', ' Ana Maria Petrovic ', 'ana@x.rs', 'Ana Maria Petrovic', 'AM'],
    ['one word: its first two letters', 'Ana', null, 'Ana', 'AN'],
    ['no name: the e-mail, and its first two letters', '  ', 'jelena@x.rs', 'jelena@x.rs', 'JE'],
    ['nothing at all', null, null, 'No name', '·'],
    ['Cyrillic', 'Ольга Смирнова', null, 'Ольга Смирнова', 'ОС'],
  ] as const)('%s', (_case, name, email, shown, initials) => {
    expect(participantDisplayName(person({ name, email }), 'No name')).toBe(shown);
    expect(participantInitials(person({ name, email }))).toBe(initials);
  });
});

describe('contacts: checkout fields first, then the account', () => {
  it.each([
    ['checkout fields win', { email: 'old@x.rs', phone: '1', contact_fields: [{ label_key: 'contact_email', value: ' new@x.rs ' }, { label_key: 'contact_phone', value: '2' }] }, { email: 'new@x.rs', phone: '2', telegram: null }],
    ['an empty checkout value falls back', { email: 'a@x.rs', contact_fields: [{ label_key: 'contact_email', value: '  ' }] }, { email: 'a@x.rs', phone: null, telegram: null }],
    ['Telegram only from checkout', { phone: '3', contact_fields: [{ label_key: 'contact_telegram', value: '@ana' }] }, { email: null, phone: '3', telegram: '@ana' }],
    ['nothing', {}, { email: null, phone: null, telegram: null }],
  ] as const)('%s', (_case, fields, contacts) => {
    expect(participantContacts(person(fields as Partial<Participant>))).toEqual(contacts);
  });
});

describe('entry badge', () => {
  it.each([
    ['no admitting tickets: none', { tickets_total: 0, tickets_checked_in: 0 }, null],
    ['all inside', { tickets_total: 2, tickets_checked_in: 2, entered_status: 'entered' }, { kind: 'entered' }],
    ['some inside: partial', { tickets_total: 3, tickets_checked_in: 1, entered_status: 'not_entered' }, { kind: 'partial', checkedIn: 1, total: 3 }],
    ['none inside', { tickets_total: 3, tickets_checked_in: 0 }, { kind: 'notEntered' }],
  ] as const)('%s', (_case, fields, badge) => {
    expect(entryBadge(person(fields))).toEqual(badge);
  });
});

describe('answers', () => {
  it('keeps answers with a value and joins several choices', () => {
    const answers = shownAnswers(
      person({
        custom_answers: [
          { custom_field_id: 1, label: 'Size', value: 'M' },
          { custom_field_id: 2, label: 'Badge', value: ' ' },
          { custom_field_id: 3, label: 'Days', value: ['Fri', 'Sat'] },
        ],
      }),
    );
    expect(answers).toEqual([
      { id: '1', label: 'Size', value: 'M' },
      { id: '3', label: 'Days', value: 'Fri, Sat' },
    ]);
  });
});

describe('export file name', () => {
  const day = new Date('2026-03-05T23:30:00Z');
  it.each([
    ['the filter and the event', 'Jazz Night', null, 'yes', 'participants-Jazz_Night-yes-2026-03-05.xlsx'],
    ['the route name when the list has none', '  ', 'Meetup', null, 'participants-Meetup-2026-03-05.xlsx'],
    ['"event" when neither has one', null, null, 'no', 'participants-event-no-2026-03-05.xlsx'],
    ['symbols become one "_"', '★☆★', null, null, 'participants-_-2026-03-05.xlsx'],
    ['Cyrillic stays', 'Ночь джаза', null, null, 'participants-Ночь_джаза-2026-03-05.xlsx'],
    ['cut to 60 before the extension', 'x'.repeat(80), null, null, `participants-${'x'.repeat(47)}.xlsx`],
  ] as const)('%s', (_case, eventName, routeName, entered, name) => {
    expect(exportFileName(eventName, routeName, entered, day)).toBe(name);
  });

  it('never gives an empty name', () => {
    expect(sanitizeFileHint('   ')).toBe('export');
    expect(sanitizeFileHint('../../etc/passwd')).toBe('_etc_passwd');
  });
});
