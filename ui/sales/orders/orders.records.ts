import * as z from 'zod/mini';
import { pagedSchema } from '../../core/list';

// Optional members may be absent or null on the wire; both read as "not given".
const opt = <T extends z.ZodMiniType>(schema: T) => z.optional(z.nullable(schema));

export const orderListItemSchema = z.looseObject({
  signature: z.string(),
  number: z.union([z.string(), z.number()]),
  user_name: opt(z.string()),
  user_email: opt(z.string()),
  amount_total: z.number(),
  currency_code: opt(z.string()),
  currency_symbol: opt(z.string()),
  created_at: z.string(),
  tickets_count: z.number(),
  event: opt(z.looseObject({ name: opt(z.string()), uuid: opt(z.string()) })),
  status_id: z.number(),
  status_name: opt(z.string()),
});
export type OrderListItem = z.infer<typeof orderListItemSchema>;

export const orderPageSchema = pagedSchema(orderListItemSchema);
export type OrderPage = z.infer<typeof orderPageSchema>;

export const orderStatusRecordSchema = z.looseObject({ id: z.number(), name: z.string() });
export type OrderStatusRecord = z.infer<typeof orderStatusRecordSchema>;

export const paymentMethodSchema = z.looseObject({ value: z.string(), title: z.string() });
export type PaymentMethod = z.infer<typeof paymentMethodSchema>;
