import { createFileRoute } from '@tanstack/react-router';
import { ScreenPlaceholder } from '../../core/layout';

function EventsTab() {
  return <ScreenPlaceholder titleKey="tabs.events" />;
}

export const Route = createFileRoute('/(tabs)/events')({ component: EventsTab });
