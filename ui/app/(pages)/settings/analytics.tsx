import { createFileRoute } from '@tanstack/react-router';
import { AnalyticsSettingsScreen } from '../../../account/settings/AnalyticsSettingsScreen';

export const Route = createFileRoute('/(pages)/settings/analytics')({ component: AnalyticsSettingsScreen });
