import { createFileRoute } from '@tanstack/react-router';
import { useState, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { FullPage } from '../../../../core/layout';
import { eventQueries } from '../../../../events/events.queries';
import { EventEditScreen } from '../../../../events/screens/EventEditScreen';

function EventEditPage() {
  const { t } = useTranslation();
  const { uuid } = Route.useParams();
  const [actions, setActions] = useState<ReactNode>(null);
  return (
    <FullPage title={t('eventEdit.title')} fallback={`/events/${encodeURIComponent(uuid)}`} actions={actions}>
      <EventEditScreen key={uuid} uuid={uuid} setActions={setActions} />
    </FullPage>
  );
}

export const Route = createFileRoute('/(pages)/events/$uuid/edit')({
  loader: ({ context: { queryClient }, params: { uuid } }) => {
    void queryClient.prefetchQuery(eventQueries.detail(uuid));
    void queryClient.prefetchQuery(eventQueries.metadata());
  },
  component: EventEditPage,
});
