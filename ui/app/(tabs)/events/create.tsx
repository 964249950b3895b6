import { createFileRoute } from '@tanstack/react-router';
import { eventQueries } from '../../../events/events.queries';
import { EventCreateScreen } from '../../../events/screens/EventCreateScreen';

export const Route = createFileRoute('/(tabs)/events/create')({
  // The form's choices are read while its code loads; the form does not wait for them.
  loader: ({ context: { queryClient } }) => void queryClient.prefetchQuery(eventQueries.metadata()),
  component: EventCreateScreen,
});
