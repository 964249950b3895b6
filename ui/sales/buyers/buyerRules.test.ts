import { describe, expect, it } from 'vitest';
import { avatarColor, AVATAR_COLORS, buyerDisplayName, buyerInitials, contactHref, normalizePhone } from './buyerRules';

describe('buyerInitials', () => {
  it.each([
    ['one word: its first two letters', 'marko', null, 'MA'],
    ['three words: the first letters of two', 'Ana Maria Petrović', null, 'AM'],
    ['no name: the e-mail', '  ', 'jelena@example.com', 'JE'],
    ['nothing: a dot', null, null, '·'],
    ['Cyrillic', 'Ольга Смирнова', null, 'ОС'],
  ] as const)('%s', (_case, name, email, initials) => {
    expect(buyerInitials(name, email)).toBe(initials);
  });
});

describe('buyerDisplayName', () => {
  it.each([
    ['the name', ' Ana ', 'a@x.rs', 'Ana'],
    ['the e-mail once when the name is empty', '', 'a@x.rs', 'a@x.rs'],
    ['the fallback', null, null, 'Not selected'],
  ] as const)('%s', (_case, name, email, shown) => {
    expect(buyerDisplayName(name, email, 'Not selected')).toBe(shown);
  });
});

describe('contact links', () => {
  it.each([
    ['mail trims the address', 'email', ' ana@example.com ', undefined, 'mailto:ana@example.com'],
    ['mail with subject and body', 'email', 'ana@example.com', { subject: 'Order #12', body: 'Hi & bye' }, 'mailto:ana@example.com?subject=Order%20%2312&body=Hi%20%26%20bye'],
    ['call keeps digits and the leading plus', 'call', '+381 (60) 123-45-67', undefined, 'tel:+381601234567'],
    ['sms with a body', 'sms', '060 123', { body: 'See you' }, 'sms:060123?body=See%20you'],
    ['WhatsApp uses the digits only', 'whatsapp', '+381 60-123 45', undefined, 'https://wa.me/3816012345'],
    ['WhatsApp with a text', 'whatsapp', '381601', { body: 'Hello' }, 'https://wa.me/381601?text=Hello'],
    ['empty mail opens nothing', 'email', '  ', undefined, null],
    ['a phone without digits opens nothing', 'whatsapp', '+ -', undefined, null],
  ] as const)('%s', (_case, action, value, text, href) => {
    expect(contactHref(action, value, text)).toBe(href);
  });

  it.each([
    ['a plus inside is dropped', '12+34', '1234'],
    ['only the first plus stays', '++381', '+381'],
  ])('normalizePhone: %s', (_case, raw, phone) => {
    expect(normalizePhone(raw)).toBe(phone);
  });
});

describe('avatarColor', () => {
  it('picks by the sum of character codes modulo five', () => {
    expect(avatarColor('A')).toBe(AVATAR_COLORS[65 % 5]);
    expect(avatarColor('AB')).toBe(AVATAR_COLORS[(65 + 66) % 5]);
  });
});
