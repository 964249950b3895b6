import { createFileRoute } from '@tanstack/react-router';
import { eventQueries } from '../../../../events/events.queries';
import { CardMediaScreen } from '../../../../events/media/CardMediaScreen';

function Page() {
  const { uuid } = Route.useParams();
  return <CardMediaScreen key={uuid} uuid={uuid} />;
}

export const Route = createFileRoute('/(pages)/events/$uuid/cover')({
  loader: ({ context: { queryClient }, params: { uuid } }) => {
    void queryClient.prefetchQuery(eventQueries.cardVideos(uuid));
  },
  component: Page,
});
