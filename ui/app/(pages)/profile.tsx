import { createFileRoute } from '@tanstack/react-router';
import { ProfileScreen } from '../../account/profile/ProfileScreen';

export const Route = createFileRoute('/(pages)/profile')({ component: ProfileScreen });
