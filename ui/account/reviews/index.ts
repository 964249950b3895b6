export { reviewsApi } from './reviews.api';
export { reviewKeys } from './reviews.keys';
export { reviewSchema, reviewStatsSchema, type Review, type ReviewStats } from './reviews.records';
export {
  useBulkPublishReviews,
  useBulkRejectReviews,
  useInfiniteReviews,
  usePublishReview,
  useRejectReview,
  useRespondReview,
  useReview,
  useReviewsStats,
} from './reviews.queries';
