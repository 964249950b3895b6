import { ANALYTICS_TABS, UTM_GROUPINGS, type AnalyticsSelection, type AnalyticsTab, type UtmGrouping } from './choices';
import { DEFAULT_PRESET, PERIOD_PRESETS, type PeriodPreset } from './period';

/** The analytics choices as the address carries them; defaults are left out. */
export interface AnalyticsSearch {
  period?: PeriodPreset;
  event?: string;
  tab?: AnalyticsTab;
  groupBy?: UtmGrouping;
}

const oneOf = <T extends string>(value: unknown, allowed: readonly T[]): T | undefined =>
  typeof value === 'string' && (allowed as readonly string[]).includes(value) ? (value as T) : undefined;

/** Unknown or default values are dropped, so an edited address never breaks the screen. */
export function parseAnalyticsSearch(search: Record<string, unknown>): AnalyticsSearch {
  const out: AnalyticsSearch = {};
  const period = oneOf(search.period, PERIOD_PRESETS);
  if (period && period !== DEFAULT_PRESET) out.period = period;
  if (typeof search.event === 'string' && search.event !== '') out.event = search.event;
  const tab = oneOf(search.tab, ANALYTICS_TABS);
  if (tab && tab !== 'sales') out.tab = tab;
  const groupBy = oneOf(search.groupBy, UTM_GROUPINGS);
  if (groupBy && groupBy !== 'source') out.groupBy = groupBy;
  return out;
}

export function selectionOf(search: AnalyticsSearch): AnalyticsSelection {
  return {
    preset: search.period ?? DEFAULT_PRESET,
    eventUuid: search.event ?? null,
    tab: search.tab ?? 'sales',
    groupBy: search.groupBy ?? 'source',
  };
}

/** The address for a new selection, defaults left out. */
export function searchOf(selection: AnalyticsSelection): AnalyticsSearch {
  return parseAnalyticsSearch({ period: selection.preset, event: selection.eventUuid ?? undefined, tab: selection.tab, groupBy: selection.groupBy });
}
