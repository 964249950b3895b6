import { describe, expect, it } from 'vitest';
import { badgeText, MORE_SECTIONS, profileCardText } from './moreMenu';

describe('badgeText', () => {
  it.each<[string, number | null | undefined, string | null]>([
    ['not loaded counts as none', undefined, null],
    ['null counts as none', null, null],
    ['zero shows no badge', 0, null],
    ['a negative count shows no badge', -3, null],
    ['one', 1, '1'],
    ['the largest plain count', 99, '99'],
    ['above 99 is capped', 100, '99+'],
    ['150 unread messages', 150, '99+'],
  ])('%s', (_case, count, expected) => {
    expect(badgeText(count)).toBe(expected);
  });
});

describe('profileCardText', () => {
  it.each<[string, string | null | undefined, { initials: string; name: string }]>([
    ['no name at all', undefined, { initials: 'ZE', name: '—' }],
    ['a null name', null, { initials: 'ZE', name: '—' }],
    ['the empty name stays empty', '', { initials: '', name: '' }],
    ['first two characters, upper-cased', 'ana maria', { initials: 'AN', name: 'ana maria' }],
    ['leading blanks are not initials', '  bo', { initials: 'BO', name: '  bo' }],
    ['characters outside the basic plane count once', '😀x', { initials: '😀X', name: '😀x' }],
  ])('%s', (_case, name, expected) => {
    expect(profileCardText(name)).toEqual(expected);
  });
});

describe('MORE_SECTIONS', () => {
  it('lists the entries of each section in their order, with badges on reviews and support only', () => {
    expect(MORE_SECTIONS.map((s) => [s.titleKey, s.entries.map((e) => `${e.to}${e.badge ? `:${e.badge}` : ''}`)])).toEqual([
      ['more.sectionManagement', ['/orders', '/buyers', '/reviews:reviews', '/team']],
      ['more.sectionAccount', ['/payments', '/notifications', '/settings', '/support:support']],
    ]);
  });
});
