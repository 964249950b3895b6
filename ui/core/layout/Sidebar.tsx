import { Link, useRouterState } from '@tanstack/react-router';
import { useTranslation } from 'react-i18next';
import { useAuthStore } from '../auth/authStore';
import { BrandMark } from './BrandMark';
import { Icon } from '../components/Icon';
import { avatarInitials, isNavItemActive, NAV_ITEMS } from './navItems';

export const SIDEBAR_WIDTH = 256;

function ProfileCard() {
  const { t } = useTranslation();
  const user = useAuthStore((s) => s.user);
  const name = user?.name?.trim() ? user.name : null;
  return (
    <Link
      to="/profile"
      className="flex items-center gap-3 rounded-2xl border border-line bg-surface p-3 transition-colors hover:bg-surface-secondary focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary"
    >
      <span
        aria-hidden="true"
        className="flex h-10 w-10 shrink-0 items-center justify-center rounded-full bg-primary-tint text-sm font-semibold text-primary"
      >
        {avatarInitials(name)}
      </span>
      <span className="min-w-0 flex-1">
        <span className="block truncate text-sm font-semibold text-ink">{name ?? t('more.profile')}</span>
        <span className="block truncate text-xs text-ink-secondary">{user?.email ?? ''}</span>
      </span>
      <Icon name="chevron-right" size={18} className="shrink-0 text-ink-tertiary" />
    </Link>
  );
}

/** The desktop navigation: brand, the five areas and the signed-in user. */
export function Sidebar() {
  const { t } = useTranslation();
  const pathname = useRouterState({ select: (s) => s.location.pathname });
  return (
    <aside
      className="flex h-full shrink-0 flex-col border-r border-line bg-surface-secondary px-4 py-6"
      style={{ width: SIDEBAR_WIDTH }}
    >
      <div className="px-2 pb-8">
        <BrandMark size={30} />
      </div>
      <nav className="flex flex-1 flex-col gap-1">
        {NAV_ITEMS.map((item) => {
          const active = isNavItemActive(item.to, pathname);
          return (
            <Link
              key={item.to}
              to={item.to}
              aria-current={active ? 'page' : undefined}
              className={`flex items-center gap-3 rounded-xl px-3 py-2.5 text-[15px] transition-colors focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary ${
                active ? 'bg-primary-tint font-semibold text-ink' : 'text-ink-secondary hover:bg-surface hover:text-ink'
              }`}
            >
              <Icon name={item.icon} size={20} className={active ? 'text-primary' : undefined} />
              <span>{t(item.labelKey)}</span>
            </Link>
          );
        })}
      </nav>
      <ProfileCard />
    </aside>
  );
}
