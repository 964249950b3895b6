import { createFileRoute } from '@tanstack/react-router';
import { eventQueries } from '../../../../events/events.queries';
import { EventDescriptionScreen } from '../../../../events/description/EventDescriptionScreen';

function Page() {
  const { uuid } = Route.useParams();
  return <EventDescriptionScreen key={uuid} uuid={uuid} />;
}

export const Route = createFileRoute('/(pages)/events/$uuid/description')({
  loader: ({ context: { queryClient }, params: { uuid } }) => {
    void queryClient.prefetchQuery(eventQueries.detail(uuid));
  },
  component: Page,
});
