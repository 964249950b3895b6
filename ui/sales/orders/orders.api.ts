import * as z from 'zod/mini';
import { apiGet, apiPatch, apiPost, buildQuery, segment } from '../../core/api';
import { env } from '../../core/env';
import {
  orderDetailSchema,
  orderPageSchema,
  orderStatusRecordSchema,
  paymentMethodSchema,
  type OrderDetail,
  type OrderPage,
  type OrderStatusRecord,
  type PaymentMethod,
} from './orders.records';

/** Query parameters of the orders list, written in this order; absent, null and empty ones are left out. */
export interface OrderListParams {
  page?: number | null;
  per_page?: number | null;
  /** One status id, or several joined by commas. */
  status?: number | string | null;
  search?: string | null;
  event_uuid?: string | null;
  date_from?: string | null;
  date_to?: string | null;
  payment_method?: string | null;
}

const orderPath = (signature: string) => `/orders/${segment(signature)}`;
const itemPath = (signature: string, orderItemId: number) => `${orderPath(signature)}/order-items/${segment(String(orderItemId))}`;

export const ordersApi = {
  async list(params: OrderListParams = {}): Promise<OrderPage> {
    return orderPageSchema.parse(await apiGet(`/orders${buildQuery({ ...params })}`));
  },
  async detail(signature: string): Promise<OrderDetail> {
    return orderDetailSchema.parse(await apiGet(orderPath(signature)));
  },
  async statuses(): Promise<OrderStatusRecord[]> {
    return z.array(orderStatusRecordSchema).parse(await apiGet('/orders/statuses'));
  },
  async paymentMethods(): Promise<PaymentMethod[]> {
    return z.array(paymentMethodSchema).parse(await apiGet('/orders/payment-methods'));
  },
  async updateStatus(signature: string, statusId: number): Promise<unknown> {
    return apiPatch(`${orderPath(signature)}/status`, { status_id: statusId });
  },
  async sendTicketEmail(signature: string, orderItemId: number, payload: Record<string, unknown> = {}): Promise<unknown> {
    return apiPost(`${itemPath(signature, orderItemId)}/send-ticket-email`, payload);
  },
  ticketPdfUrl(signature: string, orderItemId: number): string {
    return `${env.apiBaseUrl.replace(/\/+$/, '')}${itemPath(signature, orderItemId)}/ticket-pdf`;
  },
};
