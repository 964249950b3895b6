// The analytics screen's choices, free of imports: the route reads them from the address
// before the screen's code loads, so nothing here may pull the screen into the start-up script.
import type { PeriodPreset } from './period';

export type AnalyticsTab = 'sales' | 'utm' | 'conversion' | 'top';
export const ANALYTICS_TABS: readonly AnalyticsTab[] = ['sales', 'utm', 'conversion', 'top'];

export type UtmGrouping = 'source' | 'source_medium' | 'campaign' | 'content';
export const UTM_GROUPINGS: readonly UtmGrouping[] = ['source', 'source_medium', 'campaign', 'content'];

export interface AnalyticsSelection {
  preset: PeriodPreset;
  eventUuid: string | null;
  tab: AnalyticsTab;
  groupBy: UtmGrouping;
}
