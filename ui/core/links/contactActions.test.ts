import { describe, expect, it } from 'vitest';
import { contactHref, normalizePhone } from './contactActions';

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
    ['Telegram as the event contact does: a handle', 'telegram', '@ana_p', undefined, 'https://t.me/ana_p'],
    ['Telegram keeps a full address', 'telegram', 'https://t.me/ana_p', undefined, 'https://t.me/ana_p'],
    ['a bare "@" opens nothing', 'telegram', '@', undefined, null],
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
