import { describe, expect, it } from 'vitest';
import { contactLink, normalizeLink, type ContactKind } from './contactLinks';

describe('public link', () => {
  it.each<[string, string, string]>([
    ['no scheme gets https', 'zentia.test/e/jazz', 'https://zentia.test/e/jazz'],
    ['an upper-case scheme is kept', 'HTTP://zentia.test/e/1', 'HTTP://zentia.test/e/1'],
    ['https is kept', 'https://zentia.test', 'https://zentia.test'],
    ['another scheme is not a web scheme', 'ftp://x', 'https://ftp://x'],
  ])('%s', (_case, value, expected) => {
    expect(normalizeLink(value)).toBe(expected);
  });
});

describe('contact links', () => {
  it.each<[string, ContactKind, string, string | null]>([
    ['e-mail', 'email', 'hi@zentia.test', 'mailto:hi@zentia.test'],
    ['a phone loses its spaces', 'phone', '+1 555 010 20', 'tel:+155501020'],
    ['a website without scheme', 'website', 'zentia.test', 'https://zentia.test'],
    ['a website with an upper-case scheme', 'website', 'HTTPS://zentia.test', 'HTTPS://zentia.test'],
    ['a Telegram handle', 'telegram', '@band', 'https://t.me/band'],
    ['a Telegram short link without scheme', 'telegram', 'T.ME/band', 'https://t.me/band'],
    ['a Telegram address is kept', 'telegram', 'https://t.me/band', 'https://t.me/band'],
    ['only "@" opens nothing', 'telegram', '@', null],
    ['an Instagram handle', 'instagram', '@band.live', 'https://instagram.com/band.live'],
    ['an Instagram host without scheme', 'instagram', 'www.instagram.com/band', 'https://instagram.com/band'],
    ['only the host opens nothing', 'instagram', 'instagram.com/', null],
    ['a blank value opens nothing', 'email', '  ', null],
  ])('%s', (_case, kind, value, expected) => {
    expect(contactLink(kind, value)).toBe(expected);
  });
});
