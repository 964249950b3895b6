import { createFileRoute } from '@tanstack/react-router';
import { BuyersListScreen } from '../../../sales/buyers/screens/BuyersListScreen';

export interface BuyersSearch {
  eventUuid?: string;
  eventName?: string;
}

function BuyersPage() {
  const { eventUuid, eventName } = Route.useSearch();
  return <BuyersListScreen eventUuid={eventUuid} eventName={eventName} />;
}

const text = (value: unknown) => (typeof value === 'string' && value !== '' ? value : undefined);

export const Route = createFileRoute('/(pages)/buyers/')({
  validateSearch: (search: Record<string, unknown>): BuyersSearch => {
    const eventUuid = text(search.eventUuid);
    const eventName = text(search.eventName);
    return eventUuid ? { eventUuid, ...(eventName ? { eventName } : {}) } : {};
  },
  component: BuyersPage,
});
