import { createFileRoute } from '@tanstack/react-router';
import { LegalDocumentScreen } from '../../../../../../payments/documents/LegalDocumentScreen';
import { routeId } from '../../../../../../payments/screens.shared';

function LegalDocumentPage() {
  const { id, type } = Route.useParams();
  return <LegalDocumentScreen key={`${id}/${type}`} profileId={routeId(id)} type={type} />;
}

export const Route = createFileRoute('/(pages)/payments/profiles/$id/documents/$type')({ component: LegalDocumentPage });
