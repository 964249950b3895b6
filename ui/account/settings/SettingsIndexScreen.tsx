import { Link } from '@tanstack/react-router';
import { useTranslation } from 'react-i18next';
import { Icon } from '../../core/components';
import { AccountIcon, type AccountIconName } from '../me';

const ROW =
  'flex w-full items-center gap-3 px-4 py-3.5 transition-colors hover:bg-surface-secondary focus-visible:outline focus-visible:outline-2 focus-visible:-outline-offset-2 focus-visible:outline-primary';

type SettingsRoute = '/settings/locale' | '/settings/domain' | '/settings/analytics';

const ROWS: readonly { to: SettingsRoute; icon: AccountIconName; labelKey: string }[] = [
  { to: '/settings/locale', icon: 'globe', labelKey: 'settings.localeRow' },
  { to: '/settings/domain', icon: 'link', labelKey: 'settings.domainRow' },
  { to: '/settings/analytics', icon: 'bar-chart-2', labelKey: 'settings.analyticsRow' },
];

/** The list of the account's settings pages, with account deletion set apart. */
export function SettingsIndexScreen({ rows = ROWS }: { rows?: typeof ROWS }) {
  const { t } = useTranslation();
  return (
    <div className="mx-auto flex w-full max-w-[640px] flex-col gap-5 px-6 py-6">
      <div className="overflow-hidden rounded-2xl border border-line bg-surface divide-y divide-line">
        {rows.map((row) => (
          <Link key={row.to} to={row.to} className={ROW}>
            <AccountIcon name={row.icon} className="shrink-0 text-ink-secondary" />
            <span className="min-w-0 flex-1 truncate text-base text-ink">{t(row.labelKey)}</span>
            <Icon name="chevron-right" size={18} className="shrink-0 text-ink-tertiary" />
          </Link>
        ))}
      </div>
      <div className="flex flex-col gap-2">
        <h2 className="px-1 text-xs font-semibold uppercase tracking-wide text-ink-secondary">{t('settings.dangerZone')}</h2>
        <div className="overflow-hidden rounded-2xl border border-line bg-surface">
          <Link to="/settings/delete-account" className={`${ROW} text-danger`}>
            <Icon name="trash" className="shrink-0" />
            <span className="min-w-0 flex-1 truncate text-base">{t('settings.deleteAccountRow')}</span>
            <Icon name="chevron-right" size={18} className="shrink-0" />
          </Link>
        </div>
      </div>
    </div>
  );
}
