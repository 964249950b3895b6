import { createFileRoute } from '@tanstack/react-router';
import { OrdersListScreen } from '../../../sales/orders/screens/OrdersListScreen';

export interface OrdersSearch {
  eventUuid?: string;
  eventName?: string;
}

function OrdersPage() {
  const { eventUuid, eventName } = Route.useSearch();
  return <OrdersListScreen eventUuid={eventUuid} eventName={eventName} />;
}

const text = (value: unknown) => (typeof value === 'string' && value !== '' ? value : undefined);

export const Route = createFileRoute('/(pages)/orders/')({
  validateSearch: (search: Record<string, unknown>): OrdersSearch => {
    const eventUuid = text(search.eventUuid);
    const eventName = text(search.eventName);
    return eventUuid ? { eventUuid, ...(eventName ? { eventName } : {}) } : {};
  },
  component: OrdersPage,
});
