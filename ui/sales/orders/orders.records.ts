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

const ticketDetailSchema = z.looseObject({ id: z.number(), code: opt(z.string()), checked_in_at: opt(z.string()) });

export const orderTicketGroupSchema = z.looseObject({
  order_item_id: z.number(),
  name: opt(z.string()),
  codes: z.optional(z.nullable(z.array(z.string()))),
  pdf_url: opt(z.string()),
  tiket_details: z.optional(z.nullable(z.array(ticketDetailSchema))),
});
export type OrderTicketGroup = z.infer<typeof orderTicketGroupSchema>;

export const orderItemSchema = z.looseObject({
  id: z.number(),
  name: opt(z.string()),
  price: opt(z.number()),
  type: opt(z.string()),
});
export type OrderItem = z.infer<typeof orderItemSchema>;

export const orderDetailSchema = z.looseObject({
  number: z.union([z.string(), z.number()]),
  status_id: z.number(),
  status_name: opt(z.string()),
  created_at: opt(z.string()),
  payment_method: opt(z.looseObject({ title: opt(z.string()) })),
  buyer: opt(z.looseObject({ name: opt(z.string()), email: opt(z.string()), phone: opt(z.string()) })),
  participant_key: opt(z.string()),
  user_name: opt(z.string()),
  user_email: opt(z.string()),
  user_phone: opt(z.string()),
  event: opt(z.looseObject({ uuid: opt(z.string()), name: opt(z.string()), calendar_starts_at: opt(z.string()) })),
  tickets_count: opt(z.number()),
  items: z.optional(z.nullable(z.array(orderItemSchema))),
  tickets: z.optional(z.nullable(z.array(orderTicketGroupSchema))),
  currency_code: opt(z.string()),
  currency_symbol: opt(z.string()),
  amount_total: opt(z.number()),
});
export type OrderDetail = z.infer<typeof orderDetailSchema>;
