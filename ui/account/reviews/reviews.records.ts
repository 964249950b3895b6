import * as z from 'zod/mini';
import { pageMetaSchema } from '../../core/list';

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

const optText = z.optional(z.nullable(z.string()));

export const reviewSchema = z.looseObject({
  id: z.number(),
  rating: z.number(),
  status: z.string(),
  customer: z.optional(z.nullable(z.looseObject({ name: optText }))),
  event: z.optional(z.nullable(z.looseObject({ name: optText, uuid: optText }))),
  comment: optText,
  improvement: optText,
  created_at: z.string(),
  rejection_reason: optText,
  rejection_comment: optText,
  organizer_response: optText,
  organizer_responded_at: optText,
});
export type Review = z.infer<typeof reviewSchema>;

/** The list answer keeps its page numbers inside `data`, beside the rows. */
export const reviewPageSchema = z.object({ reviews: z.array(reviewSchema), meta: pageMetaSchema });
