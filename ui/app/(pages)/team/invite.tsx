import { createFileRoute } from '@tanstack/react-router';
import { InviteScreen } from '../../../account/team/screens/InviteScreen';

export const Route = createFileRoute('/(pages)/team/invite')({ component: InviteScreen });
