import { createFileRoute } from '@tanstack/react-router';
import { AnalyticsScreen } from '../../sales/analytics/screens/AnalyticsScreen';

export const Route = createFileRoute('/(tabs)/analytics')({ component: AnalyticsScreen });
