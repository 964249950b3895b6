// Validates the sign-in answers; loaded with the screens that call the service, never at start.
import * as z from 'zod/mini';

/** The signed-in user as the service returns it; the fields the UI reads are named, the rest kept. */
export const userSchema = z.looseObject({
  id: z.optional(z.union([z.number(), z.string()])),
  name: z.nullish(z.string()),
  email: z.nullish(z.string()),
  deletion_requested_at: z.nullish(z.string()),
  deletion_scheduled_at: z.nullish(z.string()),
});
export type User = z.infer<typeof userSchema>;

/** The organizer account is kept whole; nothing in the UI reads its fields. */
export const organizerSchema = z.record(z.string(), z.unknown());
export type Organizer = z.infer<typeof organizerSchema>;

/** What the sign-in endpoints answer. */
export const sessionPayloadSchema = z.object({
  access_token: z.string().check(z.minLength(1)),
  expires_in: z.number(),
  user: userSchema,
  organizer: z.nullable(organizerSchema),
});
export type SessionPayload = z.infer<typeof sessionPayloadSchema>;
