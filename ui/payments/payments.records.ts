import * as z from 'zod/mini';

const opt = <T extends z.ZodMiniType>(schema: T) => z.optional(z.nullable(schema));

/** A list answer of this area: rows, and a meta whose total may be missing. */
export function listSchema<Row extends z.ZodMiniType>(row: Row) {
  return z.object({ data: z.array(row), meta: opt(z.looseObject({ total: opt(z.number()) })) });
}

export const paymentProfileSchema = z.looseObject({
  id: z.number(),
  legal_name: z.string(),
  country_id: opt(z.number()),
  country: opt(z.looseObject({ name: z.string() })),
  default_currency_id: opt(z.number()),
  currency: opt(z.looseObject({ code: z.string() })),
  contact_email: opt(z.string()),
  support_phone: opt(z.string()),
  tax_number: opt(z.string()),
  registration_number: opt(z.string()),
  registration_date: opt(z.string()),
  legal_address: opt(z.string()),
  vat_applicable: opt(z.boolean()),
  vat_payer: opt(z.boolean()),
  vat_rate: opt(z.number()),
  vat_reason_code: opt(z.string()),
  vat_display_text: opt(z.string()),
  computed_status: opt(z.string()),
  connections_summary: opt(z.looseObject({ active: opt(z.number()) })),
  pages_summary: opt(z.looseObject({ completed: opt(z.number()), total: opt(z.number()) })),
  missing_pages: opt(z.array(z.unknown())),
  updated_at: opt(z.string()),
});
export type PaymentProfile = z.infer<typeof paymentProfileSchema>;
export const paymentProfileListSchema = listSchema(paymentProfileSchema);

/** The body of create and update: always all fourteen fields. */
export interface PaymentProfileWrite {
  legal_name: string;
  country_id: number | null;
  default_currency_id: number | null;
  contact_email: string | null;
  support_phone: string | null;
  tax_number: string | null;
  registration_number: string | null;
  registration_date: string | null;
  legal_address: string | null;
  vat_applicable: boolean;
  vat_payer: boolean;
  vat_rate: number | null;
  vat_reason_code: string | null;
  vat_display_text: string | null;
}

const localizedText = z.union([z.string(), z.record(z.string(), z.string())]);

export const connectionFieldSchema = z.looseObject({
  key: z.string(),
  label: z.string(),
  required: opt(z.boolean()),
  placeholder: opt(z.string()),
  type: opt(z.string()),
  help: opt(z.string()),
});
export type ConnectionField = z.infer<typeof connectionFieldSchema>;

export const profileMethodSchema = z.looseObject({
  id: z.number(),
  name: z.string(),
  title: opt(localizedText),
  description: opt(localizedText),
  is_connected: opt(z.boolean()),
  connection: opt(z.looseObject({ is_active: opt(z.boolean()) })),
  connection_fields: opt(z.array(connectionFieldSchema)),
});
export type ProfileMethod = z.infer<typeof profileMethodSchema>;
export const profileMethodListSchema = z.array(profileMethodSchema);

export const LEGAL_DOCUMENT_TYPES = ['offer', 'refund', 'privacy'] as const;
export type LegalDocumentType = (typeof LEGAL_DOCUMENT_TYPES)[number];
export const isLegalDocumentType = (value: unknown): value is LegalDocumentType =>
  typeof value === 'string' && (LEGAL_DOCUMENT_TYPES as readonly string[]).includes(value);

export const legalDocumentSummarySchema = z.looseObject({
  page_type: z.string(),
  has_content: opt(z.boolean()),
  title: opt(z.string()),
});
export type LegalDocumentSummary = z.infer<typeof legalDocumentSummarySchema>;
export const legalDocumentListSchema = z.array(legalDocumentSummarySchema);

export const legalDocumentSchema = z.looseObject({
  title: opt(z.string()),
  content: z.optional(z.unknown()),
  has_content: opt(z.boolean()),
});
export type LegalDocument = z.infer<typeof legalDocumentSchema>;

export const customPaymentMethodSchema = z.looseObject({
  id: z.number(),
  title: z.string(),
  instructions_text: z.optional(z.unknown()),
  image_url: opt(z.string()),
  is_active: z.boolean(),
});
export type CustomPaymentMethod = z.infer<typeof customPaymentMethodSchema>;
export const customPaymentMethodListSchema = listSchema(customPaymentMethodSchema);

export interface CustomPaymentMethodWrite {
  title: string;
  instructions_text: unknown;
  image_url: string | null;
  is_active: boolean;
}
