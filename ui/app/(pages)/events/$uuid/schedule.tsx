import { createFileRoute } from '@tanstack/react-router';
import { useTranslation } from 'react-i18next';
import { FullPage } from '../../../../core/layout';
import { eventQueries } from '../../../../events/events.queries';
import { EventScheduleScreen } from '../../../../events/screens/EventScheduleScreen';

function Page() {
  const { t } = useTranslation();
  const { uuid } = Route.useParams();
  return (
    <FullPage title={t('schedule.title')} fallback={`/events/${encodeURIComponent(uuid)}/edit`}>
      <EventScheduleScreen key={uuid} uuid={uuid} />
    </FullPage>
  );
}

export const Route = createFileRoute('/(pages)/events/$uuid/schedule')({
  loader: ({ context: { queryClient }, params: { uuid } }) => {
    void queryClient.prefetchQuery(eventQueries.detail(uuid));
    void queryClient.prefetchQuery(eventQueries.schedule(uuid));
  },
  component: Page,
});
