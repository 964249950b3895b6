import { createFileRoute, useRouter } from '@tanstack/react-router';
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

export const Route = createFileRoute('/(tabs)/events/$uuid/')({ component: EventDetailScreen });
