import { createFileRoute } from '@tanstack/react-router';
import { ParticipantsScreen } from '../../../../events/participants/screens/ParticipantsScreen';

interface ParticipantsSearch {
  eventName?: string;
}

function Page() {
  const { uuid } = Route.useParams();
  const { eventName } = Route.useSearch();
  return <ParticipantsScreen key={uuid} uuid={uuid} eventName={eventName} />;
}

export const Route = createFileRoute('/(pages)/events/$uuid/participants')({
  // Read by hand: a schema library here would be loaded with the app's first script.
  validateSearch: (search: Record<string, unknown>): ParticipantsSearch =>
    typeof search.eventName === 'string' && search.eventName !== '' ? { eventName: search.eventName } : {},
  component: Page,
});
