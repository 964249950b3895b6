import { createFileRoute } from '@tanstack/react-router';
import { SupportTicketScreen } from '../../../account/support/screens/SupportTicketScreen';

function TicketPage() {
  const { uuid } = Route.useParams();
  return <SupportTicketScreen key={uuid} uuid={uuid} />;
}

export const Route = createFileRoute('/(pages)/support/$uuid')({ component: TicketPage });
