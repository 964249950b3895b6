import * as z from 'zod/mini';
import { apiGet, buildQuery } from '../../core/api';
import {
  orderPageSchema,
  orderStatusRecordSchema,
  paymentMethodSchema,
  type OrderPage,
  type OrderStatusRecord,
  type PaymentMethod,
} from './orders.records';

/** Query parameters of the orders list, written in this order; absent, null and empty ones are left out. */
export interface OrderListParams {
  page?: number | null;
  per_page?: number | null;
  status?: number | string | null;
  search?: string | null;
  event_uuid?: string | null;
  date_from?: string | null;
  date_to?: string | null;
  payment_method?: string | null;
}

export const ordersApi = {
  async list(params: OrderListParams = {}): Promise<OrderPage> {
    return orderPageSchema.parse(await apiGet(`/orders${buildQuery({ ...params })}`));
  },
  async statuses(): Promise<OrderStatusRecord[]> {
    return z.array(orderStatusRecordSchema).parse(await apiGet('/orders/statuses'));
  },
  async paymentMethods(): Promise<PaymentMethod[]> {
    return z.array(paymentMethodSchema).parse(await apiGet('/orders/payment-methods'));
  },
};
