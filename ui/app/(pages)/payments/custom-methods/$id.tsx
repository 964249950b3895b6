import { createFileRoute } from '@tanstack/react-router';
import { EditCustomMethodScreen } from '../../../../payments/custom/CustomMethodScreens';
import { routeId } from '../../../../payments/screens.shared';

function CustomMethodPage() {
  const { id } = Route.useParams();
  return <EditCustomMethodScreen key={id} id={routeId(id)} />;
}

export const Route = createFileRoute('/(pages)/payments/custom-methods/$id')({ component: CustomMethodPage });
