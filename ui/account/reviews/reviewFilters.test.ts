import { describe, expect, it } from 'vitest';
import { filledStars } from './components/StarRating';
import { customerName, filterCount, isAwaitingModeration, rejectionBody, reviewListParams, reviewStatusTone, type ReviewFilter } from './reviewFilters';

const stats = { total: 14, pending: 5, published: 6, rejected: 2, need_response: 3, avg_rating: 3.4 };

describe('the list query of the reviews screen', () => {
  it.each<[string, ReviewFilter, string, boolean, object]>([
    ['"All" sends no status', 'all', '', false, {}],
    ['"Pending" asks for reviews waiting for moderation', 'pending', '', false, { status: 'moderated' }],
    ['"Published"', 'published', '', false, { status: 'published' }],
    ['"Rejected"', 'rejected', '', false, { status: 'rejected' }],
    ['the search is trimmed', 'all', '  jazz ', false, { search: 'jazz' }],
    ['a blank search sends nothing', 'all', '   ', false, {}],
    ['the switch on sends need_response', 'all', '', true, { need_response: true }],
    ['everything at once', 'published', 'Olga', true, { status: 'published', search: 'Olga', need_response: true }],
  ])('%s', (_case, filter, search, needResponse, expected) => {
    expect(reviewListParams(filter, search, needResponse)).toEqual(expected);
  });

  it.each<[ReviewFilter, number]>([
    ['all', 14],
    ['pending', 5],
    ['published', 6],
    ['rejected', 2],
  ])('the "%s" pill counts %i once the stats are in', (filter, count) => {
    expect(filterCount(filter, stats)).toBe(count);
    expect(filterCount(filter, undefined)).toBeUndefined();
  });
});

describe('review statuses', () => {
  it.each<[string, string, boolean]>([
    ['published', 'success', false],
    ['moderated', 'warning', true],
    ['draft', 'warning', true],
    ['rejected', 'danger', false],
    ['hidden', 'danger', true],
    ['archived', 'neutral', false],
  ])('%s: tone %s, awaiting moderation %s', (status, tone, awaiting) => {
    expect(reviewStatusTone(status)).toBe(tone);
    expect(isAwaitingModeration(status)).toBe(awaiting);
  });
});

describe('the rejection body', () => {
  it.each<[string, string, object]>([
    ['no comment', '', { reason: 'spam' }],
    ['a comment of blanks sends none', '  \n ', { reason: 'spam' }],
    ['a comment is trimmed', '  Advert  ', { reason: 'spam', comment: 'Advert' }],
    ['a comment is cut to 2000 characters', 'x'.repeat(2100), { reason: 'spam', comment: 'x'.repeat(2000) }],
  ])('%s', (_case, comment, expected) => {
    expect(rejectionBody('spam', comment)).toEqual(expected);
  });
});

describe('what the cards show', () => {
  it.each<[string, { customer?: { name?: string | null } | null }, string | null]>([
    ['a name', { customer: { name: ' Olga ' } }, 'Olga'],
    ['a blank name is a guest', { customer: { name: '  ' } }, null],
    ['no customer is a guest', { customer: null }, null],
  ])('%s', (_case, review, expected) => {
    expect(customerName(review)).toBe(expected);
  });

  it.each<[number, number]>([
    [3.6, 4],
    [3.4, 3],
    [0, 0],
    [-1, 0],
    [7, 5],
    [Number.NaN, 0],
  ])('a rating of %d fills %i stars', (value, filled) => {
    expect(filledStars(value)).toBe(filled);
  });
});
