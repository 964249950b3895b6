import { createFileRoute } from '@tanstack/react-router';
import { useTranslation } from 'react-i18next';
import { FullPage } from '../../../core/layout';
import { EventCreatedScreen } from '../../../events/screens/EventCreatedScreen';

interface CreatedSearch {
  eventUrl?: string;
  eventName?: string;
  published?: string;
}

// The router reads query values as JSON, so a name such as "2024" arrives as a number.
const text = (value: unknown): string | undefined =>
  typeof value === 'string' ? value : typeof value === 'number' || typeof value === 'boolean' ? String(value) : undefined;

// The end of the creation flow: its arrow leads to the list, never back into the sent form.
function CreatedRoute() {
  const { t } = useTranslation();
  const { uuid } = Route.useParams();
  const search = Route.useSearch();
  return (
    <FullPage title={t('eventCreate.success.pageTitle')} leaveTo="/events">
      <EventCreatedScreen uuid={uuid} eventUrl={search.eventUrl ?? ''} eventName={search.eventName ?? ''} published={search.published} />
    </FullPage>
  );
}

export const Route = createFileRoute('/(pages)/events/created/$uuid')({
  validateSearch: (search: Record<string, unknown>): CreatedSearch => ({
    eventUrl: text(search.eventUrl),
    eventName: text(search.eventName),
    published: text(search.published),
  }),
  component: CreatedRoute,
});
