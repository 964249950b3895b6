import { createFileRoute } from '@tanstack/react-router';
import { useTranslation } from 'react-i18next';
import { FullPage } from '../../../core/layout';
import { eventQueries } from '../../../events/events.queries';
import { EventCreateScreen } from '../../../events/screens/EventCreateScreen';

function EventCreatePage() {
  const { t } = useTranslation();
  return (
    <FullPage title={t('eventCreate.title')} fallback="/events">
      <EventCreateScreen />
    </FullPage>
  );
}

export const Route = createFileRoute('/(pages)/events/create')({
  // The form's choices are read while its code loads; the form does not wait for them.
  loader: ({ context: { queryClient } }) => void queryClient.prefetchQuery(eventQueries.metadata()),
  component: EventCreatePage,
});
