import { describe, expect, it } from 'vitest';
import { isSelectable, selectedIds, toggleAll, toggleSelected } from './bulkSelection';

const pending = { id: 1, status: 'moderated' };
const hidden = { id: 2, status: 'hidden' };
const published = { id: 3, status: 'published' };
const rejected = { id: 4, status: 'rejected' };
const loaded = [pending, hidden, published, rejected];

describe('picking reviews for a bulk action', () => {
  it.each<[string, { id: number; status: string }, boolean]>([
    ['a review waiting for moderation', pending, true],
    ['a hidden review', hidden, true],
    ['a published review cannot be rejected again', published, false],
    ['a rejected review cannot be rejected again', rejected, false],
  ])('%s: pickable %s', (_case, review, pickable) => {
    expect(isSelectable(review)).toBe(pickable);
    expect(toggleSelected(new Set(), review).has(review.id)).toBe(pickable);
  });

  it('a second press drops the pick', () => {
    expect([...toggleSelected(new Set([1]), pending)]).toEqual([]);
  });

  it.each<[string, number[], number[]]>([
    ['nothing picked: all pickable', [], [1, 2]],
    ['some picked: all pickable', [1], [1, 2]],
    ['all picked: none', [1, 2], []],
  ])('select all with %s', (_case, before, after) => {
    expect([...toggleAll(new Set(before), loaded)].sort()).toEqual(after);
  });

  it('sends only picks still shown and still pickable', () => {
    const moved = [{ ...pending, status: 'published' }, hidden];
    expect(selectedIds(new Set([1, 2, 99]), moved)).toEqual([2]);
  });
});
