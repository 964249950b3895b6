import { createFileRoute } from '@tanstack/react-router';
import { useTranslation } from 'react-i18next';
import { FullPage } from '../../../core/layout';
import { EventCreateScreen } from '../../../events/screens/EventCreateScreen';

function EventCreatePage() {
  const { t } = useTranslation();
  return (
    <FullPage title={t('eventCreate.title')} fallback="/events">
      <EventCreateScreen />
    </FullPage>
  );
}

export const Route = createFileRoute('/(pages)/events/create')({ component: EventCreatePage });
