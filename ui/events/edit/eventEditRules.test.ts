import { describe, expect, it } from 'vitest';
import type { Event } from '../events.records';
import { fieldRules, isBlockDocument, showsCustomAge, updateBody, valuesFromEvent, type EventEditValues } from './eventEditRules';

const EVENT: Event = {
  uuid: 'e1',
  name: 'Jazz ',
  event_format: 'offline',
  currency: { id: 1, code: 'EUR', symbol: '€' },
  languages: [{ id: 1 }, { id: 3 }],
  age_limit: 16,
  dog_friendly: false,
  organizer_publish_status: true,
  is_published: false,
  contacts: { email: 'a@b.co', phone: '+381', website: null, telegram: null, instagram: null, phone_viber: false, phone_whatsapp: true },
  checkout_contact_fields: { full_name: 'required' },
};

const edit = (change: Partial<EventEditValues>) => updateBody({ ...valuesFromEvent(EVENT), ...change }, EVENT);

describe('reading the form from an event', () => {
  it.each([
    ['published flag prefers organizer_publish_status', { organizer_publish_status: false, is_published: true }, 'is_published', false],
    ['published flag falls back to is_published', { organizer_publish_status: null, is_published: true }, 'is_published', true],
    ['anything but online is offline', { event_format: 'hybrid' }, 'event_format', 'offline'],
    ['currency id falls back to currency_id', { currency: null, currency_id: 7 }, 'currency_id', 7],
    ['absent checkout mode is off', { checkout_contact_fields: null }, 'checkout_phone', 'off'],
    ['no age limit is empty text', { age_limit: null }, 'age_limit', ''],
  ] as const)('%s', (_case, patch, field, expected) => {
    expect(valuesFromEvent({ ...EVENT, ...patch } as Event)[field]).toEqual(expected);
  });
});

describe('the partial update sends only what changed', () => {
  it.each<[string, Partial<EventEditValues>, object]>([
    ['nothing touched', {}, {}],
    ['title equal once trimmed', { name: 'Jazz' }, {}],
    ['title changed is trimmed', { name: '  Blues ' }, { name: 'Blues' }],
    ['languages reordered', { event_languages: [3, 1] }, {}],
    ['language added sends all ids in form order', { event_languages: [3, 1, 2] }, { event_languages: [3, 1, 2] }],
    ['published off sends publish, not is_published', { is_published: false }, { publish: false }],
    ['age "0" sends 0', { age_limit: '0' }, { age_limit: 0 }],
    ['age emptied sends null', { age_limit: '' }, { age_limit: null }],
    ['currency cleared sends null', { currency_id: null }, { currency_id: null }],
    ['format online, dogs still sent', { event_format: 'online', dog_friendly: true }, { event_format: 'online', dog_friendly: true }],
    [
      'one contact sends the whole object, empties as null',
      { contact_instagram: ' @jazz ' },
      { contacts: { email: 'a@b.co', phone: '+381', website: null, telegram: null, instagram: '@jazz', phone_viber: false, phone_whatsapp: true } },
    ],
    [
      'one checkout mode sends all three',
      { checkout_phone: 'optional' },
      { checkout_contact_fields: { full_name: 'required', phone: 'optional', telegram_username: 'off' } },
    ],
  ])('%s', (_case, change, expected) => {
    expect(edit(change)).toEqual(expected);
  });
});

describe('field rules', () => {
  it.each([
    ['name', '   ', 'eventEdit.errors.nameRequired'],
    ['name', 'x'.repeat(256), 'eventEdit.errors.nameTooLong'],
    ['name', ' Jazz ', null],
    ['age_limit', '101', 'eventEdit.errors.ageInvalid'],
    ['age_limit', '1000', 'eventEdit.errors.ageInvalid'],
    ['age_limit', '-1', 'eventEdit.errors.ageInvalid'],
    ['age_limit', '100', null],
    ['age_limit', '', null],
    ['contact_email', 'nope', 'eventEdit.errors.emailInvalid'],
    ['contact_email', ' a@b.co ', null],
    ['contact_phone', '1'.repeat(51), 'eventEdit.errors.phoneInvalid'],
    ['contact_website', 'example', 'eventEdit.errors.websiteInvalid'],
    ['contact_website', 'example.com', null],
    ['contact_website', 'HTTPS://x', null],
    ['contact_website', 'http:// x', 'eventEdit.errors.websiteInvalid'],
    ['contact_telegram', 'x'.repeat(256), 'eventEdit.errors.tooLong'],
  ] as const)('%s %j', (field, value, expected) => {
    expect(fieldRules[field]!(value)).toBe(expected);
  });
});

describe('small form rules', () => {
  it.each([
    ['{"blocks":[]}', true],
    [' [1] ', false],
    ['{"time":1}', false],
    ['{broken', false],
    ['plain words', false],
  ])('block document %j → %s', (text, expected) => expect(isBlockDocument(text)).toBe(expected));

  it.each([
    ['18', false, false],
    ['25', false, true],
    ['', true, true],
    ['', false, false],
  ])('custom age input for %j (custom mode %s) shows: %s', (value, mode, expected) => expect(showsCustomAge(value, mode)).toBe(expected));
});
