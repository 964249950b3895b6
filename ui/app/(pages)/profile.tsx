import { createFileRoute } from '@tanstack/react-router';
import { useTranslation } from 'react-i18next';
import { useAuthStore } from '../../core/auth';
import { avatarInitials, FullPage } from '../../core/layout';

// The profile's own settings come later; until then the page says who is signed in.
function ProfilePage() {
  const { t } = useTranslation();
  const user = useAuthStore((s) => s.user);
  const name = user?.name?.trim() ? user.name : null;
  return (
    <FullPage title={t('more.profile')}>
      <section className="mx-auto flex w-full max-w-[760px] items-center gap-4 px-6 py-8">
        <span
          aria-hidden="true"
          className="flex h-16 w-16 shrink-0 items-center justify-center rounded-full bg-primary-tint text-xl font-semibold text-primary"
        >
          {avatarInitials(name)}
        </span>
        <span className="min-w-0 flex-1">
          {name && <span className="block truncate text-xl font-semibold text-ink">{name}</span>}
          <span className="block truncate text-base text-ink-secondary">{user?.email ?? ''}</span>
        </span>
      </section>
    </FullPage>
  );
}

export const Route = createFileRoute('/(pages)/profile')({ component: ProfilePage });
