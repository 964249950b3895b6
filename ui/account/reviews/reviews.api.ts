import { apiGet } from '../../core/api';
import { reviewStatsSchema, type ReviewStats } from './reviews.records';

export const reviewsApi = {
  async stats(): Promise<ReviewStats> {
    return reviewStatsSchema.parse(await apiGet('/reviews/stats'));
  },
};
