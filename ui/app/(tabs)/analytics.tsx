import { createFileRoute } from '@tanstack/react-router';
import { ScreenPlaceholder } from '../../core/layout';

function AnalyticsTab() {
  return <ScreenPlaceholder titleKey="tabs.analytics" />;
}

export const Route = createFileRoute('/(tabs)/analytics')({ component: AnalyticsTab });
