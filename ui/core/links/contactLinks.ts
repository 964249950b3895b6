/** Short-link host of Telegram profiles. */
export const TELEGRAM_HOST = 't.me';
/** Host of Instagram profiles. */
export const INSTAGRAM_HOST = 'instagram.com';

const HAS_WEB_SCHEME = /^https?:\/\//i;

/** A stored address made openable: without an http(s) scheme it gets "https://" in front. */
export function normalizeLink(value: string): string {
  const trimmed = value.trim();
  return HAS_WEB_SCHEME.test(trimmed) ? trimmed : `https://${trimmed}`;
}

export type ContactKind = 'email' | 'phone' | 'website' | 'telegram' | 'instagram';
export const CONTACT_KINDS: readonly ContactKind[] = ['email', 'phone', 'website', 'telegram', 'instagram'];

const escapeHost = (host: string) => host.replace(/\./g, '\\.');

function profileLink(value: string, host: string): string | null {
  if (HAS_WEB_SCHEME.test(value)) return value;
  const handle = value
    .replace(/^@/, '')
    .replace(new RegExp(`^(?:www\\.)?${escapeHost(host)}/`, 'i'), '')
    .trim();
  return handle === '' ? null : `https://${host}/${handle}`;
}

/** What pressing a contact opens; null when the value leaves nothing to open. */
export function contactLink(kind: ContactKind, raw: string): string | null {
  const value = raw.trim();
  if (value === '') return null;
  switch (kind) {
    case 'email':
      return `mailto:${value}`;
    case 'phone':
      return `tel:${value.replace(/\s+/g, '')}`;
    case 'website':
      return normalizeLink(value);
    case 'telegram':
      return profileLink(value, TELEGRAM_HOST);
    case 'instagram':
      return profileLink(value, INSTAGRAM_HOST);
  }
}
