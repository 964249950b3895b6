import { Link, useRouterState } from '@tanstack/react-router';
import { useTranslation } from 'react-i18next';
import { Icon } from '../components/Icon';
import { isNavItemActive, NAV_ITEMS } from './navItems';

/** The compact navigation along the bottom edge of a narrow window. */
export function TabBar() {
  const { t } = useTranslation();
  const pathname = useRouterState({ select: (s) => s.location.pathname });
  return (
    <nav className="flex shrink-0 border-t border-line bg-surface pb-1 pt-1.5">
      {NAV_ITEMS.map((item) => {
        const active = isNavItemActive(item.to, pathname);
        return (
          <Link
            key={item.to}
            to={item.to}
            aria-current={active ? 'page' : undefined}
            className={`flex flex-1 flex-col items-center gap-0.5 py-1 text-[11px] focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary ${
              active ? 'font-semibold text-primary' : 'text-ink-tertiary hover:text-ink-secondary'
            }`}
          >
            <Icon name={item.icon} size={22} />
            <span>{t(item.labelKey)}</span>
          </Link>
        );
      })}
    </nav>
  );
}
