export { reviewsApi } from './reviews.api';
export { reviewKeys } from './reviews.keys';
export { reviewStatsSchema, type ReviewStats } from './reviews.records';
export { useReviewsStats } from './reviews.queries';
