import type { IconName } from '../components/Icon';

export interface NavItem {
  to: '/' | '/events' | '/scanner' | '/analytics' | '/more';
  labelKey: string;
  icon: IconName;
}

/** The five main areas, in the order of the sidebar and the tab bar. */
export const NAV_ITEMS: readonly NavItem[] = [
  { to: '/', labelKey: 'tabs.overview', icon: 'home' },
  { to: '/events', labelKey: 'tabs.events', icon: 'calendar' },
  { to: '/scanner', labelKey: 'tabs.scanner', icon: 'maximize' },
  { to: '/analytics', labelKey: 'tabs.analytics', icon: 'pie-chart' },
  { to: '/more', labelKey: 'tabs.more', icon: 'menu' },
];

/** A link is active on its own path and below it; home only on "/" itself. */
export function isNavItemActive(itemPath: string, currentPath: string): boolean {
  if (itemPath === '/') return currentPath === '/';
  return currentPath === itemPath || currentPath.startsWith(itemPath + '/');
}

/** The scanner needs the whole width for its camera view; other areas sit in a centred column. */
export function isFullWidthPath(path: string): boolean {
  return path === '/scanner' || path.startsWith('/scanner/');
}

/** Two characters for the avatar: the start of the user's name, "ZE" without one. */
export function avatarInitials(name: string | null | undefined): string {
  const trimmed = (name ?? '').trim();
  if (!trimmed) return 'ZE';
  return Array.from(trimmed).slice(0, 2).join('').toUpperCase();
}
