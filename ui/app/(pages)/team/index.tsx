import { createFileRoute } from '@tanstack/react-router';
import { TeamScreen } from '../../../account/team/screens/TeamScreen';

export const Route = createFileRoute('/(pages)/team/')({ component: TeamScreen });
