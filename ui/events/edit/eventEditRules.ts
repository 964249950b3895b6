import type { Event, EventContacts, EventUpdateBody } from '../events.records';

export type CheckoutMode = 'off' | 'optional' | 'required';
export type EventFormat = 'online' | 'offline';

export interface EventEditValues {
  name: string;
  event_format: EventFormat;
  currency_id: number | null;
  event_languages: number[];
  age_limit: string;
  dog_friendly: boolean;
  is_published: boolean;
  contact_email: string;
  contact_phone: string;
  contact_phone_whatsapp: boolean;
  contact_phone_viber: boolean;
  contact_website: string;
  contact_telegram: string;
  contact_instagram: string;
  checkout_full_name: CheckoutMode;
  checkout_phone: CheckoutMode;
  checkout_telegram_username: CheckoutMode;
}

export const LIMITS = { name: 255, email: 255, phone: 50, website: 500, telegram: 255, instagram: 255, age: 3 } as const;
export const AGE_PRESETS = [0, 6, 12, 16, 18, 21] as const;

/** The form as the event gives it; missing members take the form's defaults. */
export function valuesFromEvent(event: Event): EventEditValues {
  const contacts = event.contacts ?? {};
  const checkout = event.checkout_contact_fields ?? {};
  return {
    name: event.name ?? '',
    event_format: event.event_format === 'online' ? 'online' : 'offline',
    currency_id: event.currency?.id ?? event.currency_id ?? null,
    event_languages: Array.isArray(event.languages) ? event.languages.map((l) => l.id) : [],
    age_limit: typeof event.age_limit === 'number' ? String(event.age_limit) : '',
    dog_friendly: Boolean(event.dog_friendly),
    is_published: event.organizer_publish_status ?? event.is_published ?? false,
    contact_email: contacts.email ?? '',
    contact_phone: contacts.phone ?? '',
    contact_phone_whatsapp: Boolean(contacts.phone_whatsapp),
    contact_phone_viber: Boolean(contacts.phone_viber),
    contact_website: contacts.website ?? '',
    contact_telegram: contacts.telegram ?? '',
    contact_instagram: contacts.instagram ?? '',
    checkout_full_name: checkout.full_name ?? 'off',
    checkout_phone: checkout.phone ?? 'off',
    checkout_telegram_username: checkout.telegram_username ?? 'off',
  };
}

const EMAIL = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;
const WEBSITE = /^(?:https?:\/\/\S+|\S+\.\S+)$/i;
const AGE = /^\d{1,3}$/;

/** The translation key of what is wrong with one field, or null; strings are trimmed first. */
export const fieldRules: Partial<Record<keyof EventEditValues, (value: string) => string | null>> = {
  name: (v) => {
    const t = v.trim();
    if (t.length < 1) return 'eventEdit.errors.nameRequired';
    return t.length > LIMITS.name ? 'eventEdit.errors.nameTooLong' : null;
  },
  age_limit: (v) => {
    const t = v.trim();
    if (t === '') return null;
    return AGE.test(t) && Number(t) <= 100 ? null : 'eventEdit.errors.ageInvalid';
  },
  contact_email: (v) => {
    const t = v.trim();
    return t.length > LIMITS.email || (t !== '' && !EMAIL.test(t)) ? 'eventEdit.errors.emailInvalid' : null;
  },
  contact_phone: (v) => (v.trim().length > LIMITS.phone ? 'eventEdit.errors.phoneInvalid' : null),
  contact_website: (v) => {
    const t = v.trim();
    return t.length > LIMITS.website || (t !== '' && !WEBSITE.test(t)) ? 'eventEdit.errors.websiteInvalid' : null;
  },
  contact_telegram: (v) => (v.trim().length > LIMITS.telegram ? 'eventEdit.errors.tooLong' : null),
  contact_instagram: (v) => (v.trim().length > LIMITS.instagram ? 'eventEdit.errors.tooLong' : null),
};

const sameIdSet = (a: readonly number[], b: readonly number[]) => {
  if (a.length !== b.length) return false;
  const x = [...a].sort((p, q) => p - q);
  const y = [...b].sort((p, q) => p - q);
  return x.every((id, i) => id === y[i]);
};
const nullIfEmpty = (s: string) => (s.trim() === '' ? null : s.trim());

function contactsOf(v: EventEditValues): EventContacts {
  return {
    email: nullIfEmpty(v.contact_email),
    phone: nullIfEmpty(v.contact_phone),
    website: nullIfEmpty(v.contact_website),
    telegram: nullIfEmpty(v.contact_telegram),
    instagram: nullIfEmpty(v.contact_instagram),
    phone_viber: v.contact_phone_viber,
    phone_whatsapp: v.contact_phone_whatsapp,
  };
}

const CONTACT_TEXTS = ['contact_email', 'contact_phone', 'contact_website', 'contact_telegram', 'contact_instagram'] as const;

/**
 * The partial update: only what differs from the event as it is now cached. Texts are compared
 * trimmed, languages as sets, and contacts and checkout fields go whole when any part changed.
 */
export function updateBody(form: EventEditValues, event: Event): EventUpdateBody {
  const base = valuesFromEvent(event);
  const body: EventUpdateBody = {};
  if (form.name.trim() !== base.name.trim()) body.name = form.name.trim();
  if (form.event_format !== base.event_format) body.event_format = form.event_format;
  if (form.currency_id !== base.currency_id) body.currency_id = form.currency_id;
  if (!sameIdSet(form.event_languages, base.event_languages)) body.event_languages = [...form.event_languages];
  if (form.age_limit.trim() !== base.age_limit.trim()) body.age_limit = form.age_limit.trim() === '' ? null : Number(form.age_limit.trim());
  if (form.dog_friendly !== base.dog_friendly) body.dog_friendly = form.dog_friendly;
  if (form.is_published !== base.is_published) body.publish = form.is_published;
  const contactsChanged =
    CONTACT_TEXTS.some((k) => form[k].trim() !== base[k].trim()) ||
    form.contact_phone_viber !== base.contact_phone_viber ||
    form.contact_phone_whatsapp !== base.contact_phone_whatsapp;
  if (contactsChanged) body.contacts = contactsOf(form);
  if (
    form.checkout_full_name !== base.checkout_full_name ||
    form.checkout_phone !== base.checkout_phone ||
    form.checkout_telegram_username !== base.checkout_telegram_username
  ) {
    body.checkout_contact_fields = {
      full_name: form.checkout_full_name,
      phone: form.checkout_phone,
      telegram_username: form.checkout_telegram_username,
    };
  }
  return body;
}

/** The service's field names mapped onto the form's, so its refusals show under the right inputs. */
export function formFieldOf(serviceField: string): keyof EventEditValues | null {
  const direct: Record<string, keyof EventEditValues> = {
    name: 'name',
    event_format: 'event_format',
    currency_id: 'currency_id',
    event_languages: 'event_languages',
    age_limit: 'age_limit',
    dog_friendly: 'dog_friendly',
    publish: 'is_published',
    'contacts.email': 'contact_email',
    'contacts.phone': 'contact_phone',
    'contacts.website': 'contact_website',
    'contacts.telegram': 'contact_telegram',
    'contacts.instagram': 'contact_instagram',
    'checkout_contact_fields.full_name': 'checkout_full_name',
    'checkout_contact_fields.phone': 'checkout_phone',
    'checkout_contact_fields.telegram_username': 'checkout_telegram_username',
  };
  return direct[serviceField] ?? null;
}

/** A block document is JSON holding an object with `blocks`; anything else is plain text. */
export function isBlockDocument(description: string | null | undefined): boolean {
  const t = (description ?? '').trim();
  if (!t.startsWith('{') && !t.startsWith('[')) return false;
  try {
    const parsed: unknown = JSON.parse(t);
    return typeof parsed === 'object' && parsed !== null && !Array.isArray(parsed) && 'blocks' in parsed;
  } catch {
    return false;
  }
}

/** The age control's custom input shows while custom mode is on or the value is no preset. */
export function showsCustomAge(value: string, customMode: boolean): boolean {
  if (customMode) return true;
  const t = value.trim();
  return t !== '' && !AGE_PRESETS.some((p) => String(p) === t);
}
