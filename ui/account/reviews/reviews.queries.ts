import { useMutation, useQuery, useQueryClient, type QueryClient } from '@tanstack/react-query';
import { useInfinitePagedList } from '../../core/list';
import { reviewListParams, type RejectionReason, type ReviewFilter } from './reviewFilters';
import { reviewsApi } from './reviews.api';
import { reviewKeys } from './reviews.keys';

const SECOND = 1000;

export function useReviewsStats() {
  return useQuery({ queryKey: reviewKeys.stats(), queryFn: () => reviewsApi.stats(), staleTime: 60 * SECOND });
}

export interface ReviewListOptions {
  filter?: ReviewFilter;
  search?: string;
  needResponse?: boolean;
}

export function useInfiniteReviews({ filter = 'all', search = '', needResponse = false }: ReviewListOptions) {
  const params = reviewListParams(filter, search, needResponse);
  return useInfinitePagedList({
    queryKey: reviewKeys.list(params),
    fetchPage: (page) => reviewsApi.list(params, page),
    staleTime: 30 * SECOND,
  });
}

export function useReview(id: number) {
  return useQuery({
    queryKey: reviewKeys.detail(id),
    queryFn: () => reviewsApi.detail(id),
    enabled: Number.isInteger(id),
    staleTime: 15 * SECOND,
  });
}

/** What every moderation step changes: the review itself, every list, and the counts behind the More tab's badge. */
async function afterModeration(client: QueryClient, ids: readonly number[]) {
  await Promise.all([
    ...ids.filter(Number.isInteger).map((id) => client.invalidateQueries({ queryKey: reviewKeys.detail(id) })),
    client.invalidateQueries({ queryKey: reviewKeys.lists() }),
    client.invalidateQueries({ queryKey: reviewKeys.stats() }),
  ]);
}

export function usePublishReview(id: number) {
  const client = useQueryClient();
  return useMutation({ mutationFn: () => reviewsApi.publish(id), onSuccess: () => afterModeration(client, [id]) });
}

export function useRejectReview(id: number) {
  const client = useQueryClient();
  return useMutation({
    mutationFn: (body: { reason: RejectionReason; comment?: string }) => reviewsApi.reject(id, body),
    onSuccess: () => afterModeration(client, [id]),
  });
}

export function useRespondReview(id: number) {
  const client = useQueryClient();
  return useMutation({ mutationFn: (response: string) => reviewsApi.respond(id, response), onSuccess: () => afterModeration(client, [id]) });
}

export function useBulkPublishReviews() {
  const client = useQueryClient();
  return useMutation({
    mutationFn: (ids: readonly number[]) => reviewsApi.bulkPublish(ids),
    onSuccess: (_, ids) => afterModeration(client, ids),
  });
}

export function useBulkRejectReviews() {
  const client = useQueryClient();
  return useMutation({
    mutationFn: ({ ids, body }: { ids: readonly number[]; body: { reason: RejectionReason; comment?: string } }) => reviewsApi.bulkReject(ids, body),
    onSuccess: (_, { ids }) => afterModeration(client, ids),
  });
}
