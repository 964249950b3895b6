import { isRecord } from '../guards';
import type { Organizer, User } from './sessionSchema';

export type { Organizer, SessionPayload, User } from './sessionSchema';

// Stored records are read at start-up without the schema library, so the first paint does not
// wait for it; a value of the wrong shape counts as nothing stored.

const optionalText = (value: unknown) => value === undefined || value === null || typeof value === 'string';

/** A stored value read as a user, or null when it is not one. */
export function asUser(value: unknown): User | null {
  if (!isRecord(value)) return null;
  const idOk = value.id === undefined || typeof value.id === 'number' || typeof value.id === 'string';
  const textsOk = ['name', 'email', 'deletion_requested_at', 'deletion_scheduled_at'].every((k) => optionalText(value[k]));
  return idOk && textsOk ? (value as User) : null;
}

/** A stored value read as an organizer record, or null. */
export function asOrganizer(value: unknown): Organizer | null {
  return isRecord(value) ? value : null;
}
