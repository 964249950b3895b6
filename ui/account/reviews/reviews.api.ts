import { apiGet, apiPost, buildQuery, segment } from '../../core/api';
import type { Paged } from '../../core/list';
import { REVIEWS_PAGE_SIZE, type RejectionReason, type ReviewListParams } from './reviewFilters';
import { reviewPageSchema, reviewSchema, reviewStatsSchema, type Review, type ReviewStats } from './reviews.records';

export const reviewsApi = {
  async stats(): Promise<ReviewStats> {
    return reviewStatsSchema.parse(await apiGet('/reviews/stats'));
  },
  async list(params: ReviewListParams, page: number): Promise<Paged<Review>> {
    const { need_response, ...rest } = params;
    const query = buildQuery({ per_page: REVIEWS_PAGE_SIZE, page, ...rest, need_response: need_response ? 1 : undefined });
    const answer = reviewPageSchema.parse(await apiGet(`/reviews${query}`));
    return { data: answer.reviews, meta: answer.meta };
  },
  async detail(id: number): Promise<Review> {
    return reviewSchema.parse(await apiGet(`/reviews/${segment(String(id))}`));
  },
  async publish(id: number): Promise<void> {
    await apiPost(`/reviews/${segment(String(id))}/publish`);
  },
  async reject(id: number, body: { reason: RejectionReason; comment?: string }): Promise<void> {
    await apiPost(`/reviews/${segment(String(id))}/reject`, body);
  },
  async respond(id: number, response: string): Promise<void> {
    await apiPost(`/reviews/${segment(String(id))}/respond`, { response });
  },
  async bulkPublish(ids: readonly number[]): Promise<void> {
    await apiPost('/reviews/bulk/publish', { ids });
  },
  async bulkReject(ids: readonly number[], body: { reason: RejectionReason; comment?: string }): Promise<void> {
    await apiPost('/reviews/bulk/reject', { ids, ...body });
  },
};
