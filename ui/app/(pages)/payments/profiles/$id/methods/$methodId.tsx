import { createFileRoute } from '@tanstack/react-router';
import { MethodConnectionScreen } from '../../../../../../payments/methods/MethodConnectionScreen';
import { routeId } from '../../../../../../payments/screens.shared';

function MethodConnectionPage() {
  const { id, methodId } = Route.useParams();
  return <MethodConnectionScreen key={`${id}/${methodId}`} profileId={routeId(id)} methodId={routeId(methodId)} />;
}

export const Route = createFileRoute('/(pages)/payments/profiles/$id/methods/$methodId')({ component: MethodConnectionPage });
