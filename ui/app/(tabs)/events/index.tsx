import { createFileRoute } from '@tanstack/react-router';
import { EventsListScreen } from '../../../events/screens/EventsListScreen';

export const Route = createFileRoute('/(tabs)/events/')({ component: EventsListScreen });
