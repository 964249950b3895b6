import { describe, expect, it } from 'vitest';
import { AVATAR_COLORS, avatarColorIndex, avatarColors, eventInitial } from './avatarColors';

describe('avatar colours', () => {
  it.each<[string, string | null | undefined, number]>([
    ['"A" is code unit 65, pair 0', 'A', 0],
    ['"B" is 66, pair 1', 'B', 1],
    ['"AB" is 131, pair 1', 'AB', 1],
    ['a blank name takes pair 0', '', 0],
    ['no name takes pair 0', null, 0],
    ['Cyrillic "Я" is 1071, pair 1', 'Я', 1],
    ['an emoji counts both surrogate units (55357 + 56832), pair 4', '😀', (55357 + 56832) % 5],
  ])('%s', (_case, name, index) => {
    expect(avatarColorIndex(name)).toBe(index);
    expect(avatarColors(name)).toBe(AVATAR_COLORS[index]);
  });

  it('keeps the sum unsigned for very long names', () => {
    const name = '\uffff'.repeat(70_000); // 65535 × 70,000 passes 2^32
    const expected = Number(BigInt(65535 * 70_000) % BigInt(2 ** 32)) % 5;
    expect(avatarColorIndex(name)).toBe(expected);
  });
});

describe('event initial', () => {
  it.each<[string, string | null | undefined, string]>([
    ['the first letter in upper case', 'jazz night', 'J'],
    ['leading spaces are skipped', '   rock', 'R'],
    ['a blank name', '   ', '·'],
    ['no name', undefined, '·'],
    ['a Cyrillic name', 'ёлка', 'Ё'],
    ['an emoji stays whole', '😀 party', '😀'],
  ])('%s', (_case, name, expected) => {
    expect(eventInitial(name)).toBe(expected);
  });
});
