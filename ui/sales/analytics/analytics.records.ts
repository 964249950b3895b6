import * as z from 'zod/mini';

// Optional members may be absent or null on the wire; both read as "not given".
const opt = <T extends z.ZodMiniType>(schema: T) => z.optional(z.nullable(schema));
const currencyMeta = z.looseObject({ currency_code: opt(z.string()) });

export const salesDaySchema = z.looseObject({ date: z.string(), revenue: z.number(), tickets_sold: z.number() });
export type SalesDay = z.infer<typeof salesDaySchema>;

export const salesRecordSchema = z.looseObject({
  kpis: z.looseObject({ total_revenue: z.number() }),
  series: z.looseObject({ sales_by_day: z.array(salesDaySchema) }),
  meta: z.looseObject({ currency_code: opt(z.string()), start_date: z.string(), end_date: z.string() }),
});
export type SalesRecord = z.infer<typeof salesRecordSchema>;

export const popularEventSchema = z.looseObject({
  event_uuid: z.string(),
  event_id: z.union([z.number(), z.string()]),
  name: opt(z.string()),
  revenue: z.number(),
  tickets_sold: z.number(),
  pct_of_capacity: opt(z.number()),
  uniq_viewers: z.number(),
});
export type PopularEvent = z.infer<typeof popularEventSchema>;

const topCardSchema = opt(z.looseObject({ value: z.number(), name: opt(z.string()) }));
export type TopCard = z.infer<typeof topCardSchema>;

export const popularRecordSchema = z.looseObject({
  events: z.array(popularEventSchema),
  top_cards: z.looseObject({
    top_by_tickets: topCardSchema,
    top_by_revenue: topCardSchema,
    top_by_views: topCardSchema,
    top_by_velocity: topCardSchema,
  }),
  meta: currencyMeta,
});
export type PopularRecord = z.infer<typeof popularRecordSchema>;

export const utmRowSchema = z.looseObject({
  source: z.string(),
  medium: z.string(),
  campaign: z.string(),
  content: z.string(),
  revenue: z.number(),
  views: z.number(),
  orders: z.number(),
  conversion_rate: z.number(),
});
export type UtmRowRecord = z.infer<typeof utmRowSchema>;

const sessions = z.looseObject({ sessions: z.number() });

export const utmRecordSchema = z.looseObject({
  flags: z.looseObject({ has_traffic: z.boolean(), has_utm_labels: z.boolean(), utm_filter_active: z.boolean() }),
  kpis: z.looseObject({
    total_visits: z.number(),
    unique_visitors: z.number(),
    tagged_sales_count: z.number(),
    tagged_revenue: z.number(),
  }),
  charts: z.looseObject({
    sources_distribution: z.array(z.looseObject({ label: z.string(), value: z.number() })),
    campaign_revenue: z.array(z.looseObject({ label: z.string(), revenue: z.number() })),
  }),
  rows: z.array(utmRowSchema),
  unattributed: z.looseObject({ direct: sessions, no_utm: sessions, unknown: sessions }),
  meta: currencyMeta,
});
export type UtmRecord = z.infer<typeof utmRecordSchema>;

export const FUNNEL_STEP_KEYS = ['page_open', 'buy_click', 'select_session', 'select_ticket', 'order_created', 'paid'] as const;

export const funnelStepSchema = z.looseObject({
  key: z.string(),
  count: z.number(),
  inferred: z.boolean(),
  drop_from_prev_pct: opt(z.number()),
  step_index: z.number(),
});
export type FunnelStepRecord = z.infer<typeof funnelStepSchema>;

const segmentCounts = {
  page_views_pairs: z.number(),
  checkout_started: z.number(),
  ch_purchase_sessions: z.number(),
};

export const conversionRecordSchema = z.looseObject({
  kpis: z.looseObject({
    event_page_view_pairs: z.number(),
    orders_paid: z.number(),
    conversion_view_to_paid_pct: z.number(),
    conversion_checkout_to_paid_pct: z.number(),
  }),
  funnel: z.array(funnelStepSchema),
  by_device: z.array(z.looseObject({ device: z.string(), ...segmentCounts })),
  by_traffic_channel: z.array(z.looseObject({ channel: z.string(), ...segmentCounts })),
  by_payment_method: z.array(
    z.looseObject({ key: z.string(), label: opt(z.string()), orders: z.number(), paid: z.number(), conversion_pct: z.number() }),
  ),
  by_event: z.array(
    z.looseObject({
      event_id: z.union([z.number(), z.string()]),
      name: opt(z.string()),
      page_views_pairs: z.number(),
      orders_paid: z.number(),
      conversion_view_to_paid_pct: z.number(),
    }),
  ),
});
export type ConversionRecord = z.infer<typeof conversionRecordSchema>;
