import { apiGet, buildQuery } from '../../core/api';
import {
  conversionRecordSchema,
  popularRecordSchema,
  salesRecordSchema,
  utmRecordSchema,
  type ConversionRecord,
  type PopularRecord,
  type SalesRecord,
  type UtmRecord,
} from './analytics.records';

import type { UtmGrouping } from './choices';

export { UTM_GROUPINGS, type UtmGrouping } from './choices';

/** A period of local calendar days, both ends included. */
export interface DateRangeParams {
  start_date: string;
  end_date: string;
}

export interface SalesParams extends DateRangeParams {
  event_uuid?: string | null;
}
export interface PopularParams extends DateRangeParams {
  sort: 'tickets' | 'revenue' | 'views';
}
export interface UtmParams extends SalesParams {
  group_by: UtmGrouping;
}

export const analyticsApi = {
  async sales(params: SalesParams): Promise<SalesRecord> {
    return salesRecordSchema.parse(await apiGet(`/analytics/sales${buildQuery({ ...params })}`));
  },
  async popular(params: PopularParams): Promise<PopularRecord> {
    return popularRecordSchema.parse(await apiGet(`/analytics/popular${buildQuery({ ...params })}`));
  },
  async utm(params: UtmParams): Promise<UtmRecord> {
    return utmRecordSchema.parse(await apiGet(`/analytics/utm${buildQuery({ ...params })}`));
  },
  async conversion(params: SalesParams): Promise<ConversionRecord> {
    return conversionRecordSchema.parse(await apiGet(`/analytics/conversion${buildQuery({ ...params })}`));
  },
};
