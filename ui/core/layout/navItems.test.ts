import { describe, expect, it } from 'vitest';
import { avatarInitials, isFullWidthPath, isNavItemActive } from './navItems';
import { layoutFor } from './useResponsiveLayout';

describe('isNavItemActive', () => {
  it.each<[string, string, string, boolean]>([
    ['home on home', '/', '/', true],
    ['home below home is not active', '/', '/events', false],
    ['events on its own path', '/events', '/events', true],
    ['events below its path', '/events', '/events/abc', true],
    ['a longer name with the same start', '/events', '/eventsx', false],
    ['another area', '/events', '/scanner', false],
    ['more on a path that only starts with it', '/more', '/more-things', false],
  ])('%s', (_case, item, path, active) => {
    expect(isNavItemActive(item, path)).toBe(active);
  });
});

describe('content column', () => {
  it.each<[string, boolean]>([
    ['/scanner', true],
    ['/scanner/offline', true],
    ['/scanners', false],
    ['/', false],
    ['/events', false],
  ])('%s full width: %s', (path, full) => {
    expect(isFullWidthPath(path)).toBe(full);
  });
});

describe('avatarInitials', () => {
  it.each<[string, string | null | undefined, string]>([
    ['first two characters upper-cased', 'ana petrović', 'AN'],
    ['a one-letter name', 'a', 'A'],
    ['no name', undefined, 'ZE'],
    ['a null name', null, 'ZE'],
    ['an empty name', '', 'ZE'],
    ['a blank name', '   ', 'ZE'],
    ['Cyrillic', 'юлия', 'ЮЛ'],
    ['characters outside the basic plane stay whole', '😀😃x', '😀😃'],
  ])('%s', (_case, name, expected) => {
    expect(avatarInitials(name)).toBe(expected);
  });
});

describe('layoutFor', () => {
  it.each<[number, boolean, boolean]>([
    [1023, false, false],
    [1024, true, false],
    [1179, true, false],
    [1180, true, true],
  ])('width %i: desktop %s, split %s', (width, isDesktop, canSplit) => {
    expect(layoutFor(width, 700)).toEqual({ width, height: 700, isDesktop, canSplit });
  });
});
