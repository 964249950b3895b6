import { createFileRoute } from '@tanstack/react-router';
import { NotificationsScreen } from '../../account/notifications/NotificationsScreen';

export const Route = createFileRoute('/(pages)/notifications')({ component: NotificationsScreen });
