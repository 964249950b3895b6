import { createFileRoute } from '@tanstack/react-router';
import { useTranslation } from 'react-i18next';
import { FullPage } from '../../../../core/layout';
import { eventQueries } from '../../../../events/events.queries';
import { EventDetailView } from '../../../../events/screens/EventDetailView';

// A wide events tab shows the detail beside its list; this page is the detail opened on its own.
function EventDetailPage() {
  const { t } = useTranslation();
  const { uuid } = Route.useParams();
  return (
    <FullPage title={t('eventDetail.pageTitle')} fallback="/events">
      <EventDetailView key={uuid} uuid={uuid} />
    </FullPage>
  );
}

export const Route = createFileRoute('/(pages)/events/$uuid/')({
  // Starts both reads while the screen's code loads; the screen shows its own loading and
  // error states, so the route does not wait for them.
  loader: ({ context: { queryClient }, params: { uuid } }) => {
    void queryClient.prefetchQuery(eventQueries.detail(uuid));
    void queryClient.prefetchQuery(eventQueries.ticketCategories(uuid));
  },
  component: EventDetailPage,
});
