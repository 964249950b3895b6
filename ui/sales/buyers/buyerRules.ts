/** Initials of a buyer's avatar: two words give their first letters, one word its first two characters. */
export function buyerInitials(name: string | null | undefined, email: string | null | undefined): string {
  const base = (name ?? '').trim() || (email ?? '').trim() || '·';
  const words = base.split(/\s+/).filter((w) => w !== '');
  const letters = words.length >= 2 ? words.slice(0, 2).map((w) => Array.from(w)[0]).join('') : Array.from(base).slice(0, 2).join('');
  return letters.toUpperCase();
}

/** The name a buyer is shown by: the name, else the e-mail, else the fallback. */
export function buyerDisplayName(name: string | null | undefined, email: string | null | undefined, fallback: string): string {
  return (name ?? '').trim() || (email ?? '').trim() || fallback;
}

/** The avatar colours, picked by the name so one buyer keeps one colour everywhere. */
export const AVATAR_COLORS = ['#185FA5', '#A51858', '#18A55E', '#E0A100', '#6B3FA0'] as const;

export function avatarColor(displayName: string): string {
  let sum = 0;
  for (let i = 0; i < displayName.length; i += 1) sum += displayName.charCodeAt(i);
  return AVATAR_COLORS[sum % AVATAR_COLORS.length]!;
}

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

/** The link a contact action opens; null when the value leaves nothing to open. */
export function contactHref(action: ContactAction, value: string | null | undefined, text?: { subject?: string; body?: string }): string | null {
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
  }
}
