import type { StatusTone } from '../../core/components';
import type { PaymentProfile, PaymentProfileWrite } from '../payments.records';

/** What the profile form edits: texts as typed, ids as chosen. */
export interface ProfileFormState {
  legal_name: string;
  country_id: number | null;
  default_currency_id: number | null;
  contact_email: string;
  support_phone: string;
  tax_number: string;
  registration_number: string;
  registration_date: string;
  legal_address: string;
  vat_applicable: boolean;
  vat_payer: boolean;
  vat_rate: string;
  vat_reason_code: string;
  vat_display_text: string;
}

export type ProfileFormField = 'legal_name' | 'contact_email' | 'registration_date' | 'vat_rate';
/** Field -> translation key of its message. */
export type ProfileFormErrors = Partial<Record<ProfileFormField, string>>;

export const VAT_REASON_CODES = [
  { code: 'STANDARD', key: 'paymentProfiles.profile.vat.reasonCodeStandard' },
  { code: 'NOT_APPLICABLE', key: 'paymentProfiles.profile.vat.reasonCodeNotApplicable' },
  { code: 'EXEMPT', key: 'paymentProfiles.profile.vat.reasonCodeExempt' },
  { code: 'ZERO_RATE', key: 'paymentProfiles.profile.vat.reasonCodeZeroRate' },
] as const;

const text = (value: string | null | undefined) => value ?? '';

export function formStateFromProfile(profile?: PaymentProfile | null): ProfileFormState {
  return {
    legal_name: text(profile?.legal_name),
    country_id: profile?.country_id ?? null,
    default_currency_id: profile?.default_currency_id ?? null,
    contact_email: text(profile?.contact_email),
    support_phone: text(profile?.support_phone),
    tax_number: text(profile?.tax_number),
    registration_number: text(profile?.registration_number),
    registration_date: text(profile?.registration_date),
    legal_address: text(profile?.legal_address),
    vat_applicable: Boolean(profile?.vat_applicable),
    vat_payer: Boolean(profile?.vat_payer),
    vat_rate: typeof profile?.vat_rate === 'number' ? String(profile.vat_rate) : '',
    vat_reason_code: text(profile?.vat_reason_code),
    vat_display_text: text(profile?.vat_display_text),
  };
}

const EMAIL = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;
const DATE = /^(\d{4})-(\d{2})-(\d{2})$/;

/** "YYYY-MM-DD" naming a day that exists; the service refuses anything else. */
export function isCalendarDate(value: string): boolean {
  const match = DATE.exec(value);
  if (!match) return false;
  const [year, month, day] = [Number(match[1]), Number(match[2]), Number(match[3])];
  if (year < 1800 || month < 1 || month > 12 || day < 1) return false;
  return day <= new Date(Date.UTC(year, month, 0)).getUTCDate();
}

/**
 * The typed VAT rate: undefined for an empty field, NaN for a text that is not a number (a decimal
 * comma is read as a point), else the number.
 */
export function parseVatRate(value: string): number | undefined {
  const trimmed = value.trim();
  if (trimmed === '') return undefined;
  const normalized = trimmed.replace(',', '.');
  // Number('') and Number(' ') are 0 and Number('0x1A') is 26: only plain decimals count.
  if (!/^[+-]?(\d+\.?\d*|\.\d+)$/.test(normalized)) return Number.NaN;
  return Number(normalized);
}

/** Every field's problem at once; an empty record lets the submit go on. */
export function validateProfileForm(state: ProfileFormState): ProfileFormErrors {
  const errors: ProfileFormErrors = {};
  if (state.legal_name.trim() === '') errors.legal_name = 'paymentProfiles.methods.fieldRequired';
  const email = state.contact_email.trim();
  if (email !== '' && !EMAIL.test(email)) errors.contact_email = 'paymentProfiles.profile.contactEmailInvalid';
  const date = state.registration_date.trim();
  if (date !== '' && !isCalendarDate(date)) errors.registration_date = 'paymentProfiles.profile.registrationDateInvalid';
  if (state.vat_applicable) {
    const rate = parseVatRate(state.vat_rate);
    if (rate !== undefined && (!Number.isFinite(rate) || rate < 0 || rate > 100)) errors.vat_rate = 'paymentProfiles.profile.vat.rateInvalid';
  }
  return errors;
}

const orNull = (value: string) => {
  const trimmed = value.trim();
  return trimmed === '' ? null : trimmed;
};

/** The write record of a valid form; the VAT details go only with VAT applicable. */
export function buildProfileWriteRecord(state: ProfileFormState): PaymentProfileWrite {
  const vat = state.vat_applicable;
  const rate = vat ? parseVatRate(state.vat_rate) : undefined;
  return {
    legal_name: state.legal_name.trim(),
    country_id: state.country_id,
    default_currency_id: state.default_currency_id,
    contact_email: orNull(state.contact_email),
    support_phone: orNull(state.support_phone),
    tax_number: orNull(state.tax_number),
    registration_number: orNull(state.registration_number),
    registration_date: orNull(state.registration_date),
    legal_address: orNull(state.legal_address),
    vat_applicable: vat,
    vat_payer: vat && state.vat_payer,
    vat_rate: rate !== undefined && Number.isFinite(rate) ? rate : null,
    vat_reason_code: vat && state.vat_reason_code !== '' ? state.vat_reason_code : null,
    vat_display_text: vat ? orNull(state.vat_display_text) : null,
  };
}

/** Currencies for the picker, by code in the language's order. */
export function sortCurrencies<C extends { code: string }>(currencies: readonly C[], locale?: string): C[] {
  const collator = new Intl.Collator(locale);
  return [...currencies].sort((a, b) => collator.compare(a.code, b.code));
}

const STATUS: Record<string, { key: string; tone: StatusTone }> = {
  active: { key: 'paymentProfiles.status.active', tone: 'success' },
  needs_docs: { key: 'paymentProfiles.status.needsDocs', tone: 'warning' },
  needs_methods: { key: 'paymentProfiles.status.needsMethods', tone: 'warning' },
  draft: { key: 'paymentProfiles.status.draft', tone: 'neutral' },
  restricted: { key: 'paymentProfiles.status.restricted', tone: 'danger' },
  disabled: { key: 'paymentProfiles.status.disabled', tone: 'danger' },
};

/** The badge of a derived status; any value the UI does not know reads as draft. */
export function profileStatus(status: string | null | undefined): { key: string; tone: StatusTone } {
  return (status && Object.prototype.hasOwnProperty.call(STATUS, status) ? STATUS[status] : undefined) ?? STATUS.draft!;
}

/** "Serbia · RSD", one of them when the other is missing, "—" with neither. */
export function profileSubtitle(profile: Pick<PaymentProfile, 'country' | 'currency'>): string {
  const parts = [profile.country?.name, profile.currency?.code].filter((p): p is string => typeof p === 'string' && p !== '');
  return parts.length > 0 ? parts.join(' · ') : '—';
}

/** How many documents the card says are missing; none unless the status says documents are what is missing. */
export function missingDocumentsCount(profile: Pick<PaymentProfile, 'computed_status' | 'missing_pages'>): number {
  return profile.computed_status === 'needs_docs' ? (profile.missing_pages?.length ?? 0) : 0;
}
