import { describe, expect, it } from 'vitest';
import { parseAnalyticsSearch, searchOf, selectionOf } from './analyticsSearch';

describe('analytics address', () => {
  it.each([
    ['nothing gives the defaults', {}, {}],
    ['a known period, tab, grouping and event', { period: '30d', tab: 'utm', groupBy: 'campaign', event: 'e-1' }, { period: '30d', tab: 'utm', groupBy: 'campaign', event: 'e-1' }],
    ['defaults are left out', { period: '7d', tab: 'sales', groupBy: 'source', event: '' }, {}],
    ['unknown values are dropped', { period: '1y', tab: 'funnel', groupBy: 'medium', event: 42 }, {}],
  ])('%s', (_case, raw, parsed) => {
    expect(parseAnalyticsSearch(raw)).toEqual(parsed);
  });

  it('round-trips a selection', () => {
    const selection = { preset: '90d', eventUuid: 'e-2', tab: 'conversion', groupBy: 'content' } as const;
    expect(selectionOf(searchOf(selection))).toEqual(selection);
    expect(selectionOf({})).toEqual({ preset: '7d', eventUuid: null, tab: 'sales', groupBy: 'source' });
  });
});
