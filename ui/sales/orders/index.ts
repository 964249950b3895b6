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
export { mapStatusFilterToIds, STATUS_GROUPS, type OrdersAdvancedFilter, type StatusGroup } from './orderFilters';
export { useInfiniteOrders, useOrderDetail, useOrderPaymentMethods, useOrderStatuses, useSendTicketEmail, useUpdateOrderStatus } from './orders.queries';
export { type OrderDetail } from './orders.records';
export { OrderDetailView } from './screens/OrderDetailView';
export { OrdersListScreen } from './screens/OrdersListScreen';
