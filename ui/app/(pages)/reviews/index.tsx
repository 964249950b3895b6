import { createFileRoute } from '@tanstack/react-router';
import { ReviewsListScreen } from '../../../account/reviews/screens/ReviewsListScreen';

export const Route = createFileRoute('/(pages)/reviews/')({ component: ReviewsListScreen });
