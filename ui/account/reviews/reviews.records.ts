import * as z from 'zod/mini';

/** The moderation figures of the organizer's reviews; `pending` counts reviews waiting for moderation. */
export const reviewStatsSchema = z.object({
  total: z.number(),
  pending: z.number(),
  published: z.number(),
  rejected: z.number(),
  need_response: z.number(),
  avg_rating: z.nullable(z.number()),
});
export type ReviewStats = z.infer<typeof reviewStatsSchema>;
