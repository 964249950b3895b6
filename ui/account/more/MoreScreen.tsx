import { Link, useRouter } from '@tanstack/react-router';
import type { MouseEvent, ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { useAuthStore } from '../../core/auth';
import { Icon } from '../../core/components';
import { describeError } from '../../core/logError';
import { toast } from '../../core/toast';
import { useReviewsStats } from '../reviews';
import { useSupportUnreadCount } from '../support';
import { AccountIcon, useMe } from '../me';
import { badgeText, MORE_SECTIONS, profileCardText, type MoreBadge, type MoreEntry } from './moreMenu';

const ROW =
  'flex w-full items-center gap-3 px-4 py-3.5 text-left transition-colors hover:bg-surface-secondary focus-visible:outline focus-visible:outline-2 focus-visible:-outline-offset-2 focus-visible:outline-primary';

/**
 * A link to a route by its path. Some entries lead to areas that are added separately, so the
 * path is a plain text here rather than one of the router's known routes.
 */
function PathLink({ to, className, children }: { to: string; className: string; children: ReactNode }) {
  const router = useRouter();
  const open = (event: MouseEvent<HTMLAnchorElement>) => {
    if (event.metaKey || event.ctrlKey || event.shiftKey || event.button !== 0) return;
    event.preventDefault();
    router.history.push(to);
  };
  return (
    <a href={to} onClick={open} className={className}>
      {children}
    </a>
  );
}

function EntryRow({ entry, count }: { entry: MoreEntry; count: number | undefined }) {
  const { t } = useTranslation();
  const badge = badgeText(count);
  return (
    <PathLink to={entry.to} className={ROW}>
      <AccountIcon name={entry.icon} size={20} className="shrink-0 text-ink-secondary" />
      <span className="min-w-0 flex-1 truncate text-base text-ink">{t(entry.labelKey)}</span>
      {badge && (
        <span
          data-testid={`more-badge-${entry.id}`}
          className="min-w-[24px] rounded-full bg-primary px-2 py-0.5 text-center text-xs font-semibold text-white"
        >
          {badge}
        </span>
      )}
      <Icon name="chevron-right" size={18} className="shrink-0 text-ink-tertiary" />
    </PathLink>
  );
}

function DeletionBanner() {
  const { t } = useTranslation();
  return (
    <Link
      to="/settings/delete-account"
      className="flex items-center gap-3 rounded-2xl border border-danger bg-danger-tint p-4 focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary"
    >
      <Icon name="alert-triangle" size={22} className="shrink-0 text-danger" />
      <span className="min-w-0 flex-1">
        <span className="block text-base font-semibold text-danger">{t('more.deletionBannerTitle')}</span>
        <span className="block text-sm text-ink-secondary">{t('more.deletionBannerBody')}</span>
      </span>
      <Icon name="chevron-right" size={18} className="shrink-0 text-danger" />
    </Link>
  );
}

function ProfileCard() {
  const user = useAuthStore((s) => s.user);
  const card = profileCardText(user?.name);
  return (
    <Link
      to="/profile"
      className="flex items-center gap-3 rounded-2xl border border-line bg-surface p-4 transition-colors hover:bg-surface-secondary focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary"
    >
      <span
        aria-hidden="true"
        className="flex h-12 w-12 shrink-0 items-center justify-center rounded-full bg-primary-tint text-base font-semibold text-primary"
      >
        {card.initials}
      </span>
      <span className="min-w-0 flex-1">
        <span data-testid="more-profile-name" className="block min-h-[1.5rem] truncate text-base font-bold text-ink">
          {card.name}
        </span>
        <span className="block truncate text-sm text-ink-secondary">{user?.email ?? ''}</span>
      </span>
      <Icon name="chevron-right" size={18} className="shrink-0 text-ink-tertiary" />
    </Link>
  );
}

/** The More tab: who is signed in, every area without a tab of its own, and signing out. */
export function MoreScreen() {
  const { t } = useTranslation();
  const me = useMe();
  const reviews = useReviewsStats();
  const support = useSupportUnreadCount();
  const counts: Record<MoreBadge, number | undefined> = {
    reviews: reviews.data?.pending,
    support: support.data?.unread_count,
  };

  const signOut = () => {
    // The session leaves at once; a storage that refused a removal is reported, not hidden.
    useAuthStore
      .getState()
      .clear()
      .catch((error: unknown) => {
        console.error(`sign-out: ${describeError(error)}`);
        toast.show({ type: 'error', text1: t('more.logoutStorageFailed') });
      });
  };

  return (
    <section className="mx-auto flex w-full max-w-[760px] flex-col gap-5 px-6 py-8">
      <h1 className="text-2xl font-bold text-ink">{t('more.title')}</h1>
      {me.data?.user.deletion_requested_at && <DeletionBanner />}
      <ProfileCard />
      {MORE_SECTIONS.map((section) => (
        <div key={section.titleKey} className="flex flex-col gap-2">
          <h2 className="px-1 text-xs font-semibold uppercase tracking-wide text-ink-secondary">{t(section.titleKey)}</h2>
          <div className="overflow-hidden rounded-2xl border border-line bg-surface divide-y divide-line">
            {section.entries.map((entry) => (
              <EntryRow key={entry.id} entry={entry} count={entry.badge ? counts[entry.badge] : undefined} />
            ))}
          </div>
        </div>
      ))}
      <button
        type="button"
        onClick={signOut}
        className="flex h-14 w-full items-center justify-center gap-2 rounded-2xl border border-danger text-base font-semibold text-danger transition-colors hover:bg-danger-tint focus-visible:outline focus-visible:outline-2 focus-visible:outline-offset-2 focus-visible:outline-primary"
      >
        <AccountIcon name="log-out" size={20} />
        {t('more.logout')}
      </button>
    </section>
  );
}
