import { createFileRoute } from '@tanstack/react-router';
import { DashboardScreen } from '../../sales/dashboard/DashboardScreen';

export const Route = createFileRoute('/(tabs)/')({ component: DashboardScreen });
