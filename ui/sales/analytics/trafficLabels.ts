import type { UtmGrouping } from './analytics.api';
import type { UtmRowRecord } from './analytics.records';

/** The service writes an empty UTM value as this dash. */
export const EMPTY_TAG = '—';
export const REMAINDER_LABEL = '__other';

export interface UtmTexts {
  noSource: string;
  noCampaign: string;
  noContent: string;
}

const present = (v: string) => v !== '' && v !== EMPTY_TAG;
const join = (parts: readonly string[]) => parts.filter(present).join(' · ');

/** Title and subtitle of a UTM row for the grouping it was asked by. */
export function utmRowTitles(row: Pick<UtmRowRecord, 'source' | 'medium' | 'campaign' | 'content'>, grouping: UtmGrouping, texts: UtmTexts) {
  switch (grouping) {
    case 'source_medium': {
      const title = join([row.source, row.medium]);
      return { title: title === '' ? texts.noSource : title, subtitle: join([row.campaign]) };
    }
    case 'campaign':
      return { title: present(row.campaign) ? row.campaign : texts.noCampaign, subtitle: join([row.source, row.medium]) };
    case 'content':
      return { title: present(row.content) ? row.content : texts.noContent, subtitle: join([row.campaign, row.source]) };
    default:
      return { title: present(row.source) ? row.source : texts.noSource, subtitle: join([row.medium, row.campaign]) };
  }
}

/** A source label as shown: the remainder bucket and the empty source get their own words. */
export function sourceLabel(label: string, texts: { other: string; noSource: string }): string {
  if (label === REMAINDER_LABEL) return texts.other;
  if (label === EMPTY_TAG || label === '') return texts.noSource;
  return label;
}

/** A percentage with a fixed number of decimals in the number locale's digits, then "%". */
export function percentText(value: number, decimals: number, locale: string): string {
  return `${new Intl.NumberFormat(locale, { minimumFractionDigits: decimals, maximumFractionDigits: decimals }).format(value)}%`;
}

/** A funnel drop: a loss in red with a true minus sign, no loss (or a gain) in green as given. */
export function dropView(pct: number, locale: string): { text: string; tone: 'loss' | 'gain' } {
  if (pct > 0) return { text: `\u2212${percentText(pct, 1, locale)}`, tone: 'loss' };
  return { text: percentText(pct, 1, locale), tone: 'gain' };
}
