import { describe, expect, it } from 'vitest';
import { buildQuery, segment, type QueryParams } from './paths';

describe('query strings', () => {
  it.each<[string, QueryParams, string]>([
    ['no status, empty search and one row', { status: undefined, search: '', per_page: 1 }, '?per_page=1'],
    ['nothing left gives no "?"', { status: null, search: '' }, ''],
    ['the object order is kept', { status: 'drafts', search: 'jazz', page: 2, per_page: 20, sort: 'start_date' }, '?status=drafts&search=jazz&page=2&per_page=20&sort=start_date'],
    ['a space becomes "+"', { search: 'x y' }, '?search=x+y'],
    ['reserved characters are encoded', { search: 'a&b=c/d?' }, '?search=a%26b%3Dc%2Fd%3F'],
    ['zero and false are values', { page: 0, flag: false }, '?page=0&flag=false'],
    ['Cyrillic is percent-encoded', { search: 'джаз' }, '?search=%D0%B4%D0%B6%D0%B0%D0%B7'],
  ])('%s', (_case, params, expected) => {
    expect(buildQuery(params)).toBe(expected);
  });

  it.each<[string | number, string]>([
    ['a b', 'a%20b'],
    ['../admin', '..%2Fadmin'],
    ['x?y#z', 'x%3Fy%23z'],
    [42, '42'],
  ])('path segment %j', (id, expected) => {
    expect(segment(id)).toBe(expected);
  });
});
