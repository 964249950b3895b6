import { describe, expect, it } from 'vitest';
import { indexAtScroll } from './spinnerScroll';

describe('indexAtScroll', () => {
  it.each<[string, number, number, number]>([
    ['at the top, the first entry', 0, 24, 0],
    ['exactly on an entry', 120, 24, 3],
    ['just under half a step rounds back', 139, 24, 3],
    ['half a step rounds on', 140, 24, 4],
    ['past the end, the last entry', 5000, 24, 23],
    ['an overscroll above the top, the first entry', -30, 24, 0],
    ['an empty list has no entry', 80, 0, -1],
  ])('%s', (_case, scrollTop, count, expected) => {
    expect(indexAtScroll(scrollTop, 40, count)).toBe(expected);
  });
});
