import * as z from 'zod/mini';
import { pagedSchema } from '../../core/list';

const opt = <T extends z.ZodMiniType>(schema: T) => z.optional(z.nullable(schema));

export const buyerListItemSchema = z.looseObject({
  participant_key: z.string(),
  name: opt(z.string()),
  email: opt(z.string()),
  phone: opt(z.string()),
  orders_count: z.number(),
  last_order_at: opt(z.string()),
});
export type BuyerListItem = z.infer<typeof buyerListItemSchema>;
export const buyerPageSchema = pagedSchema(buyerListItemSchema);

const pagerSchema = z.looseObject({ current_page: z.number(), last_page: z.number() });

export const buyerCardSchema = z.looseObject({
  name: opt(z.string()),
  email: opt(z.string()),
  phone: opt(z.string()),
  stats: z.looseObject({
    orders_count: z.number(),
    by_currency: z.array(
      z.looseObject({
        currency_code: opt(z.string()),
        currency_symbol: opt(z.string()),
        orders_count: z.number(),
        total_amount: z.number(),
        average_order_amount: z.number(),
      }),
    ),
  }),
  orders: z.array(
    z.looseObject({
      id: z.number(),
      signature: z.string(),
      number: z.union([z.string(), z.number()]),
      created_at: opt(z.string()),
      amount_total: z.number(),
      currency_code: opt(z.string()),
      currency_symbol: opt(z.string()),
      status_id: z.number(),
      status_name: opt(z.string()),
    }),
  ),
  orders_meta: pagerSchema,
  tickets: z.array(
    z.looseObject({
      id: z.number(),
      code: opt(z.string()),
      item_name: opt(z.string()),
      order_number: opt(z.union([z.string(), z.number()])),
      order_signature: opt(z.string()),
      is_cancelled: z.boolean(),
      is_checked_in: z.boolean(),
    }),
  ),
  tickets_meta: pagerSchema,
});
export type BuyerCard = z.infer<typeof buyerCardSchema>;
