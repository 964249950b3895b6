import { useMutation, useQuery, useQueryClient } from '@tanstack/react-query';
import * as z from 'zod/mini';
import { apiGet, apiPut } from '../../core/api';

/** The outside trackers, in screen order, with the rule each identifier follows. */
export const TRACKERS = [
  { field: 'google_analytics_id', service: 'googleAnalytics', placeholder: 'G-XXXXXXXXXX', pattern: /^G-[A-Z0-9]+$/, max: 20 },
  { field: 'yandex_metrika_id', service: 'yandexMetrika', placeholder: '12345678', pattern: /^[0-9]+$/, max: 20 },
  { field: 'meta_pixel_id', service: 'metaPixel', placeholder: '1234567890123456', pattern: /^[0-9]+$/, max: 32 },
  { field: 'tiktok_pixel_id', service: 'tiktokPixel', placeholder: 'CXXXXXXXXXXXXXXXXXXX', pattern: /^[A-Za-z0-9]+$/, max: 32 },
  { field: 'linkedin_insight_tag_id', service: 'linkedin', placeholder: '1234567', pattern: /^[0-9]+$/, max: 32 },
  { field: 'snapchat_pixel_id', service: 'snapchat', placeholder: '12345678-1234-1234-1234-123456789012', pattern: /^[A-Za-z0-9-]+$/, max: 64 },
  { field: 'twitter_pixel_id', service: 'twitter', placeholder: 'oXXXXX', pattern: /^[A-Za-z0-9]+$/, max: 32 },
] as const;

export type TrackerField = (typeof TRACKERS)[number]['field'];
export type AnalyticsForm = Record<TrackerField, string>;

const idSchema = z.optional(z.nullable(z.string()));
export const analyticsSettingsSchema = z.looseObject({
  google_analytics_id: idSchema,
  yandex_metrika_id: idSchema,
  meta_pixel_id: idSchema,
  tiktok_pixel_id: idSchema,
  linkedin_insight_tag_id: idSchema,
  snapchat_pixel_id: idSchema,
  twitter_pixel_id: idSchema,
});
export type AnalyticsSettings = z.infer<typeof analyticsSettingsSchema>;
export type AnalyticsSettingsBody = Record<TrackerField, string | null>;

export type TrackerProblem = { kind: 'pattern' } | { kind: 'tooLong'; max: number };

/** What is wrong with one identifier, after trimming; blanks are always accepted. */
export function trackerProblem(field: TrackerField, value: string): TrackerProblem | null {
  const tracker = TRACKERS.find((t) => t.field === field)!;
  const trimmed = value.trim();
  if (trimmed === '') return null;
  if (trimmed.length > tracker.max) return { kind: 'tooLong', max: tracker.max };
  return tracker.pattern.test(trimmed) ? null : { kind: 'pattern' };
}

export function analyticsFormFrom(record: AnalyticsSettings | undefined): AnalyticsForm {
  const form = {} as AnalyticsForm;
  for (const { field } of TRACKERS) form[field] = record?.[field] ?? '';
  return form;
}

export function analyticsSaveBody(form: AnalyticsForm): AnalyticsSettingsBody {
  const body = {} as AnalyticsSettingsBody;
  for (const { field } of TRACKERS) body[field] = form[field].trim() || null;
  return body;
}

export function analyticsFormChanged(form: AnalyticsForm, saved: AnalyticsForm): boolean {
  return TRACKERS.some(({ field }) => form[field] !== saved[field]);
}

const ANALYTICS_KEY = ['settings', 'analytics'] as const;

export const analyticsSettingsApi = {
  show: async () => analyticsSettingsSchema.parse(await apiGet('/settings/analytics')),
  update: async (body: AnalyticsSettingsBody) => analyticsSettingsSchema.parse(await apiPut('/settings/analytics', body)),
};

export function useAnalyticsSettings() {
  return useQuery({ queryKey: ANALYTICS_KEY, queryFn: analyticsSettingsApi.show, staleTime: 60_000 });
}

export function useUpdateAnalyticsSettings() {
  const queryClient = useQueryClient();
  return useMutation({
    mutationFn: analyticsSettingsApi.update,
    onSuccess: async (saved) => {
      queryClient.setQueryData(ANALYTICS_KEY, saved);
      await queryClient.invalidateQueries({ queryKey: ANALYTICS_KEY });
    },
  });
}
