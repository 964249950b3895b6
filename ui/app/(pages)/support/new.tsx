import { createFileRoute } from '@tanstack/react-router';
import { NewTicketScreen } from '../../../account/support/screens/NewTicketScreen';

export const Route = createFileRoute('/(pages)/support/new')({ component: NewTicketScreen });
