import { createFileRoute } from '@tanstack/react-router';
import { ScreenPlaceholder } from '../../core/layout';

function MoreTab() {
  return <ScreenPlaceholder titleKey="tabs.more" />;
}

export const Route = createFileRoute('/(tabs)/more')({ component: MoreTab });
