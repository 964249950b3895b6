import { createFileRoute } from '@tanstack/react-router';
import { useTranslation } from 'react-i18next';
import { FullPage } from '../../../../core/layout';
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

export const Route = createFileRoute('/(pages)/events/$uuid/')({ component: EventDetailPage });
