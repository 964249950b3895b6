import { createFileRoute } from '@tanstack/react-router';
import { ScreenPlaceholder } from '../../core/layout';

function HomeScreen() {
  return <ScreenPlaceholder titleKey="tabs.overview" />;
}

export const Route = createFileRoute('/(tabs)/')({ component: HomeScreen });
