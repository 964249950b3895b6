import { createFileRoute } from '@tanstack/react-router';
import { EventCreatedScreen } from '../../../events/screens/EventCreatedScreen';

interface CreatedSearch {
  eventUrl?: string;
  eventName?: string;
  published?: string;
}

// The router reads query values as JSON, so a name such as "2024" arrives as a number.
const text = (value: unknown): string | undefined =>
  typeof value === 'string' ? value : typeof value === 'number' || typeof value === 'boolean' ? String(value) : undefined;

function CreatedRoute() {
  const { uuid } = Route.useParams();
  const search = Route.useSearch();
  return <EventCreatedScreen uuid={uuid} eventUrl={search.eventUrl ?? ''} eventName={search.eventName ?? ''} published={search.published} />;
}

export const Route = createFileRoute('/(tabs)/events/created/$uuid')({
  validateSearch: (search: Record<string, unknown>): CreatedSearch => ({
    eventUrl: text(search.eventUrl),
    eventName: text(search.eventName),
    published: text(search.published),
  }),
  component: CreatedRoute,
});
