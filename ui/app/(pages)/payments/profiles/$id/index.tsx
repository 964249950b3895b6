import { createFileRoute } from '@tanstack/react-router';
import { ProfileScreen } from '../../../../../payments/profiles/ProfileScreen';
import { routeId } from '../../../../../payments/screens.shared';

function ProfilePage() {
  const { id } = Route.useParams();
  return <ProfileScreen key={id} id={routeId(id)} />;
}

export const Route = createFileRoute('/(pages)/payments/profiles/$id/')({ component: ProfilePage });
