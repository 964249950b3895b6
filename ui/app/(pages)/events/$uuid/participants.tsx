import { createFileRoute } from '@tanstack/react-router';
import { z } from 'zod';
import { ParticipantsScreen } from '../../../../events/participants/screens/ParticipantsScreen';

const searchSchema = z.object({ eventName: z.string().optional().catch(undefined) });

function Page() {
  const { uuid } = Route.useParams();
  const { eventName } = Route.useSearch();
  return <ParticipantsScreen key={uuid} uuid={uuid} eventName={eventName} />;
}

export const Route = createFileRoute('/(pages)/events/$uuid/participants')({
  validateSearch: (search) => searchSchema.parse(search),
  component: Page,
});
