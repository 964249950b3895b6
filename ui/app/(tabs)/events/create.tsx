import { createFileRoute } from '@tanstack/react-router';
import { EventCreateScreen } from '../../../events/screens/EventCreateScreen';

export const Route = createFileRoute('/(tabs)/events/create')({ component: EventCreateScreen });
