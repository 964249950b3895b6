/** Every cache key of the reviews; a moderation action refreshes the detail, the lists and the stats. */
export const reviewKeys = {
  all: ['reviews'] as const,
  stats: () => [...reviewKeys.all, 'stats'] as const,
};
