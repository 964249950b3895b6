import { createFileRoute } from '@tanstack/react-router';
import { ScreenPlaceholder } from '../../core/layout';

function ScannerTab() {
  return <ScreenPlaceholder titleKey="tabs.scanner" />;
}

export const Route = createFileRoute('/(tabs)/scanner')({ component: ScannerTab });
