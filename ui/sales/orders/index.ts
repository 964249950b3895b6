export { ordersApi, type OrderListParams } from './orders.api';
export { orderKeys, type OrderListFilter } from './orders.keys';
export {
  orderListItemSchema,
  orderPageSchema,
  type OrderListItem,
  type OrderPage,
  type OrderStatusRecord,
  type PaymentMethod,
} from './orders.records';
export { orderStatusTone, resolveOrderStatusKey, type OrderStatusKey } from './orderStatus';
export { OrderStatusBadge } from './OrderStatusBadge';
