import { createFileRoute } from '@tanstack/react-router';
import { eventQueries } from '../../../../events/events.queries';
import { VenueScreen } from '../../../../events/venue/VenueScreen';

function Page() {
  const { uuid } = Route.useParams();
  return <VenueScreen key={uuid} uuid={uuid} />;
}

export const Route = createFileRoute('/(pages)/events/$uuid/venue')({
  loader: ({ context: { queryClient }, params: { uuid } }) => {
    void queryClient.prefetchQuery(eventQueries.detail(uuid));
  },
  component: Page,
});
