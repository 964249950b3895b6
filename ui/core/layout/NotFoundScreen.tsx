import { Link } from '@tanstack/react-router';
import { useTranslation } from 'react-i18next';
import { Icon } from '../components/Icon';

/** What an address the app does not know shows: where the user is, and the way home. */
export function NotFoundScreen() {
  const { t } = useTranslation();
  return (
    <main data-layout="not-found" className="flex h-full w-full flex-1 items-center justify-center overflow-y-auto bg-surface px-6 py-10">
      <section className="flex w-full max-w-[420px] flex-col items-center gap-3 text-center">
        <span aria-hidden="true" className="mb-2 flex h-16 w-16 items-center justify-center rounded-full bg-primary-tint text-primary">
          <Icon name="compass" size={30} />
        </span>
        <h1 className="text-2xl font-bold text-ink">{t('notFound.title')}</h1>
        <p className="text-base text-ink-secondary">{t('notFound.description')}</p>
        <Link
          to="/"
          className="mt-4 inline-flex h-12 items-center justify-center gap-2 rounded-2xl bg-primary px-6 text-base font-semibold text-white hover:opacity-90 focus-visible:outline focus-visible:outline-2 focus-visible:outline-offset-2 focus-visible:outline-primary"
        >
          <Icon name="home" size={20} />
          {t('notFound.home')}
        </Link>
      </section>
    </main>
  );
}
