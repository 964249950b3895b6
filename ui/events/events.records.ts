import * as z from 'zod/mini';
import { pagedSchema } from '../core/list';

// Optional members may be absent or null on the wire; both read as "not given".
const opt = <T extends z.ZodMiniType>(schema: T) => z.optional(z.nullable(schema));
// Ids whose type the service leaves open: numbers today, texts tomorrow.
const idSchema = z.union([z.number(), z.string()]);

export const eventStatsSchema = z.looseObject({
  tickets_sold: opt(z.number()),
  tickets_total: opt(z.number()),
  participants_total: opt(z.number()),
  participants_entered: opt(z.number()),
  orders_paid: opt(z.number()),
  orders_unpaid: opt(z.number()),
  revenue: opt(z.number()),
  currency_code: opt(z.string()),
});
export type EventStats = z.infer<typeof eventStatsSchema>;

export const eventContactsSchema = z.looseObject({
  email: opt(z.string()),
  phone: opt(z.string()),
  website: opt(z.string()),
  telegram: opt(z.string()),
  instagram: opt(z.string()),
  phone_viber: opt(z.boolean()),
  phone_whatsapp: opt(z.boolean()),
});
export type EventContacts = z.infer<typeof eventContactsSchema>;

export const eventVenueSchema = z.looseObject({
  place_id: opt(z.string()),
  name: opt(z.string()),
  formatted_address: opt(z.string()),
  address_line: opt(z.string()),
  city: opt(z.string()),
  region: opt(z.string()),
  postal_code: opt(z.string()),
  country: opt(z.string()),
  country_code: opt(z.string()),
  lat: opt(z.number()),
  lng: opt(z.number()),
  map_provider: opt(z.string()),
  meeting_point_note: opt(z.string()),
});
export type EventVenue = z.infer<typeof eventVenueSchema>;

export const cardMediaSchema = z.looseObject({
  id: idSchema,
  url: opt(z.string()),
  mime_type: opt(z.string()),
  sort_order: opt(z.number()),
});
export type CardMedia = z.infer<typeof cardMediaSchema>;

const contactModeSchema = z.enum(['off', 'optional', 'required']);
const named = z.looseObject({ name: opt(z.string()) });

export const eventSchema = z.looseObject({
  uuid: z.string().check(z.minLength(1)),
  name: opt(z.string()),
  start_date: opt(z.string()),
  nearest_calendar: opt(z.looseObject({ date_start: opt(z.string()), is_past: opt(z.boolean()) })),
  has_future_dates: opt(z.boolean()),
  organizer_publish_status: opt(z.boolean()),
  is_published: opt(z.boolean()),
  is_archived: opt(z.boolean()),
  event_url: opt(z.string()),
  place: opt(named),
  city: opt(named),
  venue: opt(eventVenueSchema),
  event_format: opt(z.string()),
  age_limit: opt(z.number()),
  dog_friendly: opt(z.boolean()),
  is_international: opt(z.boolean()),
  languages: opt(z.array(z.looseObject({ id: z.number() }))),
  currency: opt(z.looseObject({ id: opt(z.number()), code: opt(z.string()), symbol: opt(z.string()) })),
  currency_id: opt(z.number()),
  description: opt(z.string()),
  contacts: opt(eventContactsSchema),
  checkout_contact_fields: opt(
    z.looseObject({
      full_name: opt(contactModeSchema),
      phone: opt(contactModeSchema),
      telegram_username: opt(contactModeSchema),
    }),
  ),
  card_videos: opt(z.array(cardMediaSchema)),
  schedule_count: opt(z.number()),
  ticket_categories_count: opt(z.number()),
  default_price_euro_cent: opt(z.number()),
  timezone: opt(z.string()),
  stats: opt(eventStatsSchema),
});
export type Event = z.infer<typeof eventSchema>;

export const eventPageSchema = pagedSchema(eventSchema);
export type EventPage = z.infer<typeof eventPageSchema>;

export const organizerEventTotalsSchema = z.looseObject({
  total_tickets_sold: opt(z.number()),
  currency: opt(z.looseObject({ id: opt(z.number()), code: opt(z.string()), symbol: opt(z.string()) })),
});
export type OrganizerEventTotals = z.infer<typeof organizerEventTotalsSchema>;

export const eventMetadataSchema = z.looseObject({
  currencies: z.array(z.looseObject({ id: z.number(), code: z.string() })),
  languages: z.array(z.looseObject({ id: z.number(), code: z.string(), name: opt(z.string()) })),
});
export type EventMetadata = z.infer<typeof eventMetadataSchema>;

export const scheduleSlotSchema = z.looseObject({
  id: idSchema,
  name: opt(z.string()),
  date_start: z.string(),
  date_end: opt(z.string()),
  capacity: opt(z.number()),
  visible: opt(z.boolean()),
  has_paid_orders: opt(z.boolean()),
});
export type ScheduleSlot = z.infer<typeof scheduleSlotSchema>;

export interface ScheduleSlotBody {
  name?: string;
  date_start: string;
  date_end: string;
  visible: boolean;
  capacity?: number | null;
}

export const ticketCategorySchema = z.looseObject({
  id: idSchema,
  key: opt(idSchema),
  name: opt(z.union([z.string(), z.record(z.string(), z.nullable(z.string()))])),
  price: opt(z.number()),
  quantity: opt(z.number()),
  sold: opt(z.number()),
  revenue: opt(z.number()),
  color: opt(z.string()),
  is_system: opt(z.boolean()),
});
export type TicketCategory = z.infer<typeof ticketCategorySchema>;

export interface TicketCategoryBody {
  name?: string;
  color: string | null;
  price?: number | null;
  quantity?: number | null;
}

export const customFieldTypeSchema = z.enum(['short_text', 'long_text', 'single_choice', 'multiple_choice']);
export const customFieldSchema = z.looseObject({
  id: idSchema,
  label: z.string(),
  type: customFieldTypeSchema,
  required: z.boolean(),
  options: opt(z.array(z.string())),
  is_active: z.boolean(),
});
export type CustomField = z.infer<typeof customFieldSchema>;
export type CustomFieldBody = Omit<CustomField, 'id'>;

export const participantSchema = z.looseObject({
  participant_key: z.string(),
  name: opt(z.string()),
  email: opt(z.string()),
  phone: opt(z.string()),
  contact_fields: opt(z.array(z.looseObject({ label_key: z.string(), value: opt(z.string()) }))),
  custom_answers: opt(z.array(z.looseObject({ custom_field_id: idSchema, label: opt(z.string()), value: opt(z.unknown()) }))),
  orders_count: opt(z.number()),
  tickets_count: opt(z.number()),
  tickets_total: opt(z.number()),
  tickets_checked_in: opt(z.number()),
  entered_status: opt(z.string()),
  last_order_at: opt(z.string()),
});
export type Participant = z.infer<typeof participantSchema>;

export const participantPageSchema = z.object({
  data: z.array(participantSchema),
  meta: z.looseObject({
    current_page: z.number(),
    last_page: z.number(),
    total: z.number(),
    counts: opt(z.looseObject({ total: opt(z.number()), entered: opt(z.number()), not_entered: opt(z.number()) })),
    event: opt(z.looseObject({ name: opt(z.string()) })),
  }),
  links: z.optional(z.unknown()),
});
export type ParticipantPage = z.infer<typeof participantPageSchema>;

export interface EventCreateBody {
  name: string;
  currency_id: number | null;
  ticket_price: number;
  ticket_type: 'paid' | 'free';
  publish: boolean;
  event_languages?: number[];
}

/** A partial update: only the members being changed are sent. */
export type EventUpdateBody = Partial<{
  name: string;
  event_format: 'online' | 'offline';
  currency_id: number | null;
  event_languages: number[];
  age_limit: number | null;
  dog_friendly: boolean;
  publish: boolean;
  contacts: EventContacts;
  checkout_contact_fields: NonNullable<Event['checkout_contact_fields']>;
  venue: EventVenue | null;
  description: string;
}>;

export type ParticipantsEntered = 'yes' | 'no';
