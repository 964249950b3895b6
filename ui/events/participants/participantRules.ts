import { sanitizeFileHint } from '../../core/download';
import type { Participant, ParticipantsEntered } from '../events.records';

const trimmed = (v: string | null | undefined) => (v ?? '').trim();

/** The name a participant is shown by: the name, else the e-mail, else the fallback. */
export function participantDisplayName(p: Pick<Participant, 'name' | 'email'>, fallback: string): string {
  return trimmed(p.name) || trimmed(p.email) || fallback;
}

/** Two words give their first letters, one word its first two characters; "·" for nothing. */
export function participantInitials(p: Pick<Participant, 'name' | 'email'>): string {
  const base = trimmed(p.name) || trimmed(p.email) || '·';
  const words = base.split(/\s+/).filter((w) => w !== '');
  const letters = words.length >= 2 ? words.slice(0, 2).map((w) => Array.from(w)[0]).join('') : Array.from(base).slice(0, 2).join('');
  return letters.toUpperCase();
}

type ContactKey = 'contact_email' | 'contact_phone' | 'contact_telegram';

function contactField(p: Pick<Participant, 'contact_fields'>, key: ContactKey): string {
  const entry = (p.contact_fields ?? []).find((f) => f.label_key === key);
  return trimmed(entry?.value);
}

export interface ParticipantContacts {
  email: string | null;
  phone: string | null;
  telegram: string | null;
}

/** What checkout asked for wins over the buyer's account data; Telegram exists only there. */
export function participantContacts(p: Pick<Participant, 'contact_fields' | 'email' | 'phone'>): ParticipantContacts {
  const email = contactField(p, 'contact_email') || trimmed(p.email);
  const phone = contactField(p, 'contact_phone') || trimmed(p.phone);
  const telegram = contactField(p, 'contact_telegram');
  return { email: email || null, phone: phone || null, telegram: telegram || null };
}

export type EntryBadge = { kind: 'entered' } | { kind: 'partial'; checkedIn: number; total: number } | { kind: 'notEntered' } | null;

export function entryBadge(p: Pick<Participant, 'tickets_total' | 'tickets_checked_in' | 'entered_status'>): EntryBadge {
  const total = p.tickets_total ?? 0;
  if (total <= 0) return null;
  if (p.entered_status === 'entered') return { kind: 'entered' };
  const checkedIn = p.tickets_checked_in ?? 0;
  if (checkedIn > 0) return { kind: 'partial', checkedIn, total };
  return { kind: 'notEntered' };
}

/** The answers worth a box: those with a value to show. */
export function shownAnswers(p: Pick<Participant, 'custom_answers'>): { id: string; label: string; value: string }[] {
  return (p.custom_answers ?? [])
    .map((a) => ({ id: String(a.custom_field_id), label: trimmed(a.label), value: answerText(a.value) }))
    .filter((a) => a.value !== '');
}

function answerText(value: unknown): string {
  if (typeof value === 'string') return value.trim();
  if (typeof value === 'number' || typeof value === 'boolean') return String(value);
  if (Array.isArray(value)) return value.map(answerText).filter((v) => v !== '').join(', ');
  return '';
}

export const EXPORT_EXTENSION = 'xlsx';
export const EXPORT_MIME_TYPE = 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet';

/** "participants-<event>[-yes|-no]-YYYY-MM-DD.xlsx", the date being today's in UTC. */
export function exportFileName(eventName: string | null | undefined, routeName: string | null | undefined, entered: ParticipantsEntered | null, now: Date): string {
  const event = trimmed(eventName) || trimmed(routeName) || 'event';
  const day = now.toISOString().slice(0, 10);
  const hint = ['participants', event, ...(entered ? [entered] : []), day].join('-');
  return `${sanitizeFileHint(hint)}.${EXPORT_EXTENSION}`;
}
