import type { AccountIconName } from '../me';

export type MoreBadge = 'reviews' | 'support';

export interface MoreEntry {
  id: string;
  icon: AccountIconName;
  labelKey: string;
  to: string;
  badge?: MoreBadge;
}

export interface MoreSection {
  titleKey: string;
  entries: readonly MoreEntry[];
}

/** The tab's sections and their entries, in the order they are shown. */
export const MORE_SECTIONS: readonly MoreSection[] = [
  {
    titleKey: 'more.sectionManagement',
    entries: [
      { id: 'orders', icon: 'file-text', labelKey: 'more.orders', to: '/orders' },
      { id: 'buyers', icon: 'user', labelKey: 'more.buyers', to: '/buyers' },
      { id: 'reviews', icon: 'star', labelKey: 'more.reviews', to: '/reviews', badge: 'reviews' },
      { id: 'team', icon: 'users', labelKey: 'more.team', to: '/team' },
    ],
  },
  {
    titleKey: 'more.sectionAccount',
    entries: [
      { id: 'payments', icon: 'credit-card', labelKey: 'more.payments', to: '/payments' },
      { id: 'notifications', icon: 'bell', labelKey: 'more.notifications', to: '/notifications' },
      { id: 'settings', icon: 'settings', labelKey: 'more.settings', to: '/settings' },
      { id: 'support', icon: 'help-circle', labelKey: 'more.support', to: '/support', badge: 'support' },
    ],
  },
];

/** The text of a count badge, or null when no badge is shown. */
export function badgeText(count: number | null | undefined): string | null {
  if (count === null || count === undefined || !Number.isFinite(count) || count <= 0) return null;
  return count > 99 ? '99+' : String(Math.floor(count));
}

/**
 * The profile card's avatar and name. The fallbacks are for a user without any name; a name
 * given as the empty text shows as it is.
 */
export function profileCardText(name: string | null | undefined): { initials: string; name: string } {
  if (name === null || name === undefined) return { initials: 'ZE', name: '—' };
  return { initials: Array.from(name.trim()).slice(0, 2).join('').toUpperCase(), name };
}
