import type { Organizer, User } from '../core/auth';
import { useAuthStore } from '../core/auth';

/**
 * Whose downloads a stored manifest belongs to: the organizer account (its team shares one
 * door), else the user. Another account signed in on the same computer is not offered them.
 */
export function deviceAccount(user: User | null, organizer: Organizer | null): string | null {
  const organizerId = organizer?.id;
  if (typeof organizerId === 'number' || (typeof organizerId === 'string' && organizerId !== '')) return `organizer:${organizerId}`;
  if (user?.id !== undefined && user.id !== '') return `user:${user.id}`;
  return null;
}

export function useDeviceAccount(): string | null {
  return useAuthStore((state) => deviceAccount(state.user, state.organizer));
}

export function currentDeviceAccount(): string | null {
  const { user, organizer } = useAuthStore.getState();
  return deviceAccount(user, organizer);
}
