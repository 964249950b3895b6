import { createFileRoute } from '@tanstack/react-router';
import { ReviewScreen } from '../../../account/reviews/screens/ReviewScreen';

function ReviewPage() {
  const { id } = Route.useParams();
  return <ReviewScreen key={id} idText={id} />;
}

export const Route = createFileRoute('/(pages)/reviews/$id')({ component: ReviewPage });
