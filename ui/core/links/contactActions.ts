import { contactLink } from './contactLinks';

/**
 * The contact actions on a person (a buyer, a participant): the link each one opens. Web
 * addresses open in the system browser; mail, phone and SMS links go to the system's handlers.
 */

/** Digits and "+", the "+" only in front. */
export function normalizePhone(number: string): string {
  const kept = number.replace(/[^\d+]/g, '');
  return kept.startsWith('+') ? `+${kept.slice(1).replace(/\+/g, '')}` : kept.replace(/\+/g, '');
}

function withQuery(base: string, params: Record<string, string | undefined>): string {
  const parts = Object.entries(params)
    .filter(([, v]) => v !== undefined && v !== '')
    .map(([k, v]) => `${k}=${encodeURIComponent(v!)}`);
  return parts.length > 0 ? `${base}?${parts.join('&')}` : base;
}

/** Where WhatsApp's public click-to-chat lives; a setting of this build. */
export const WHATSAPP_WEB_URL = 'https://wa.me';

export type ContactAction = 'email' | 'call' | 'sms' | 'whatsapp';
/** The actions where the person left a Telegram handle too. */
export type PersonContactAction = ContactAction | 'telegram';

/** The link a contact action opens; null when the value leaves nothing to open. */
export function contactHref(action: PersonContactAction, value: string | null | undefined, text?: { subject?: string; body?: string }): string | null {
  const raw = (value ?? '').trim();
  if (raw === '') return null;
  switch (action) {
    case 'email':
      return withQuery(`mailto:${raw}`, { subject: text?.subject, body: text?.body });
    case 'call': {
      const phone = normalizePhone(raw);
      return phone === '' ? null : `tel:${phone}`;
    }
    case 'sms': {
      const phone = normalizePhone(raw);
      return phone === '' ? null : withQuery(`sms:${phone}`, { body: text?.body });
    }
    case 'whatsapp': {
      // The desktop has no way to ask whether the app's own scheme would open, so the public
      // address is used; it hands over to the app where one is installed.
      const digits = raw.replace(/\D/g, '');
      return digits === '' ? null : withQuery(`${WHATSAPP_WEB_URL}/${digits}`, { text: text?.body });
    }
    case 'telegram':
      // The same profile link as an event's own Telegram contact.
      return contactLink('telegram', raw);
  }
}
