import type { ReviewListParams } from './reviewFilters';

/** Every cache key of the reviews; a moderation action refreshes the detail, the lists and the stats. */
export const reviewKeys = {
  all: ['reviews'] as const,
  stats: () => [...reviewKeys.all, 'stats'] as const,
  lists: () => [...reviewKeys.all, 'list'] as const,
  list: (params: ReviewListParams) => [...reviewKeys.lists(), params] as const,
  detail: (id: number) => [...reviewKeys.all, 'detail', id] as const,
};
