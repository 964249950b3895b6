import { useQuery } from '@tanstack/react-query';
import { reviewsApi } from './reviews.api';
import { reviewKeys } from './reviews.keys';

export function useReviewsStats() {
  return useQuery({ queryKey: reviewKeys.stats(), queryFn: () => reviewsApi.stats(), staleTime: 60_000 });
}
