import { createFileRoute } from '@tanstack/react-router';
import { useTranslation } from 'react-i18next';
import { FullPage } from '../../../../core/layout';
import { eventQueries } from '../../../../events/events.queries';
import { CustomFieldsScreen } from '../../../../events/screens/CustomFieldsScreen';

function Page() {
  const { t } = useTranslation();
  const { uuid } = Route.useParams();
  return (
    <FullPage title={t('customFields.title')} fallback={`/events/${encodeURIComponent(uuid)}/edit`}>
      <CustomFieldsScreen key={uuid} uuid={uuid} />
    </FullPage>
  );
}

export const Route = createFileRoute('/(pages)/events/$uuid/custom-fields')({
  loader: ({ context: { queryClient }, params: { uuid } }) => {
    void queryClient.prefetchQuery(eventQueries.detail(uuid));
    void queryClient.prefetchQuery(eventQueries.customFields(uuid));
  },
  component: Page,
});
