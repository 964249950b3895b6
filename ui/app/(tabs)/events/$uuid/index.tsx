import { createFileRoute, useRouter } from '@tanstack/react-router';
import { eventQueries } from '../../../../events/events.queries';
import { EventDetailView } from '../../../../events/screens/EventDetailView';

function EventDetailScreen() {
  const { uuid } = Route.useParams();
  const router = useRouter();
  const back = () => {
    // Opened from outside (a link, a reload) there is nothing to go back to but the list.
    if (router.history.canGoBack()) router.history.back();
    else void router.navigate({ to: '/events' });
  };
  return <EventDetailView key={uuid} uuid={uuid} onBack={back} />;
}

export const Route = createFileRoute('/(tabs)/events/$uuid/')({
  // Starts both reads while the screen's code loads; the screen shows its own loading and
  // error states, so the route does not wait for them.
  loader: ({ context: { queryClient }, params: { uuid } }) => {
    void queryClient.prefetchQuery(eventQueries.detail(uuid));
    void queryClient.prefetchQuery(eventQueries.ticketCategories(uuid));
  },
  component: EventDetailScreen,
});
