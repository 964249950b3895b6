import { describe, expect, it } from 'vitest';
import { avatarColor, AVATAR_COLORS, buyerDisplayName, buyerInitials } from './buyerRules';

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

describe('avatarColor', () => {
  it('picks by the sum of character codes modulo five', () => {
    expect(avatarColor('A')).toBe(AVATAR_COLORS[65 % 5]);
    expect(avatarColor('AB')).toBe(AVATAR_COLORS[(65 + 66) % 5]);
  });
});
