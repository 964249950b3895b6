import { createFileRoute } from '@tanstack/react-router';
import { useTranslation } from 'react-i18next';
import { FullPage } from '../../../../core/layout';
import { eventQueries } from '../../../../events/events.queries';
import { TicketCategoriesScreen } from '../../../../events/screens/TicketCategoriesScreen';

function Page() {
  const { t } = useTranslation();
  const { uuid } = Route.useParams();
  return (
    <FullPage title={t('tickets.title')} fallback={`/events/${encodeURIComponent(uuid)}/edit`}>
      <TicketCategoriesScreen key={uuid} uuid={uuid} />
    </FullPage>
  );
}

export const Route = createFileRoute('/(pages)/events/$uuid/tickets')({
  loader: ({ context: { queryClient }, params: { uuid } }) => {
    void queryClient.prefetchQuery(eventQueries.detail(uuid));
    void queryClient.prefetchQuery(eventQueries.ticketCategories(uuid));
  },
  component: Page,
});
