import { describe, expect, it } from 'vitest';
import { barLooks, funnelBarPct } from './components/barList';
import { topRowNote } from './components/TopEventRow';
import { dropView, percentText, sourceLabel, utmRowTitles } from './trafficLabels';

const texts = { noSource: 'No source', noCampaign: 'No campaign', noContent: 'No content' };
const row = (source: string, medium: string, campaign: string, content: string) => ({ source, medium, campaign, content });

describe('utmRowTitles', () => {
  it.each([
    ['source with medium and campaign below', 'source', row('instagram', 'social', 'summer', '—'), 'instagram', 'social · summer'],
    ['empty source', 'source', row('—', 'social', '—', '—'), 'No source', 'social'],
    ['source and medium both empty', 'source_medium', row('—', '—', 'summer', '—'), 'No source', 'summer'],
    ['medium alone when the source is empty', 'source_medium', row('—', 'email', '—', '—'), 'email', ''],
    ['source and medium joined', 'source_medium', row('google', 'cpc', '—', '—'), 'google · cpc', ''],
    ['campaign', 'campaign', row('google', '—', 'search', '—'), 'search', 'google'],
    ['no campaign', 'campaign', row('—', '—', '—', '—'), 'No campaign', ''],
    ['content with campaign and source', 'content', row('instagram', 'social', 'summer', 'story'), 'story', 'summer · instagram'],
    ['no content', 'content', row('—', '—', '—', '—'), 'No content', ''],
  ] as const)('%s', (_case, grouping, r, title, subtitle) => {
    expect(utmRowTitles(r, grouping, texts)).toEqual({ title, subtitle });
  });

  it.each([
    ['__other', 'Other'],
    ['—', 'No source'],
    ['telegram', 'telegram'],
  ])('source label %s is shown as %s', (label, shown) => {
    expect(sourceLabel(label, { other: 'Other', noSource: 'No source' })).toBe(shown);
  });
});

describe('bars', () => {
  it.each([
    ['all zero: short faint bars', [0, 0, 0], [{ widthPct: 10, opacity: 0.4 }, { widthPct: 10, opacity: 0.4 }, { widthPct: 10, opacity: 0.4 }]],
    ['a tiny value keeps 2 %', [1, 1000], [{ widthPct: 2, opacity: 1 }, { widthPct: 100, opacity: 1 }]],
    ['rounded share of the largest', [1, 3], [{ widthPct: 33, opacity: 1 }, { widthPct: 100, opacity: 1 }]],
  ])('%s', (_case, values, looks) => {
    expect(barLooks(values)).toEqual(looks);
  });

  it.each([
    ['an empty step still shows', 0, 100, 2],
    ['half of the largest', 50, 100, 50],
    ['an empty funnel measures against 1', 0, 0, 2],
  ])('funnel bar: %s', (_case, count, max, pct) => {
    expect(funnelBarPct(count, max)).toBe(pct);
  });
});

describe('percentages and drops', () => {
  it.each([
    ['a loss is red with a minus sign', 12.345, 'en-US', '\u221212.3%', 'loss'],
    ['no loss is green', 0, 'en-US', '0.0%', 'gain'],
    ['a gain keeps its own sign', -5, 'en-US', '-5.0%', 'gain'],
    ['Russian decimal comma', 12.345, 'ru-RU', '\u221212,3%', 'loss'],
  ])('%s', (_case, pct, locale, text, tone) => {
    expect(dropView(pct, locale)).toEqual({ text, tone });
  });

  it('writes two decimals for the conversion cards', () => {
    expect(percentText(42.857, 2, 'en-US')).toBe('42.86%');
  });
});

describe('topRowNote', () => {
  it.each([
    ['fill when sold and capacity known', { tickets_sold: 3, pct_of_capacity: 29.6, uniq_viewers: 9 }, { kind: 'fill', pct: 30 }],
    ['viewers when no capacity', { tickets_sold: 3, pct_of_capacity: null, uniq_viewers: 9 }, { kind: 'views', count: 9 }],
    ['new when nothing sold and nobody looked', { tickets_sold: 0, pct_of_capacity: 40, uniq_viewers: 0 }, { kind: 'new' }],
    ['nothing when sold without capacity or viewers', { tickets_sold: 2, pct_of_capacity: null, uniq_viewers: 0 }, null],
  ])('%s', (_case, event, note) => {
    expect(topRowNote(event)).toEqual(note);
  });
});
