import { useCanGoBack, useRouter } from '@tanstack/react-router';
import { useCallback, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { Icon } from '../components/Icon';

export interface FullPageProps {
  /** The page's name in its top bar; the page's one level-1 heading. */
  title: string;
  /** Where the back arrow leads when the page was opened directly and the app has nothing to go back to. */
  fallback?: string;
  /**
   * For the last page of a flow: the arrow always leads here and replaces the page, so going back
   * never reopens the flow's finished steps.
   */
  leaveTo?: string;
  /** Controls at the right end of the top bar. */
  actions?: ReactNode;
  children: ReactNode;
}

/** Back where the user came from inside the app; to `fallback` when the page was its first screen. */
export function useBackOr(fallback: string): () => void {
  const router = useRouter();
  const canGoBack = useCanGoBack();
  return useCallback(() => {
    if (canGoBack) router.history.back();
    else router.history.replace(fallback);
  }, [canGoBack, fallback, router]);
}

/**
 * The frame of a page outside the main areas: the whole window, without the sidebar or the tab
 * bar, a top bar with a back arrow and the page's title, and the content scrolling below it.
 */
export function FullPage({ title, fallback = '/', leaveTo, actions, children }: FullPageProps) {
  const { t } = useTranslation();
  const router = useRouter();
  const backOr = useBackOr(fallback);
  const back = leaveTo === undefined ? backOr : () => router.history.replace(leaveTo);
  return (
    <div data-layout="page" className="flex h-full w-full flex-1 flex-col bg-surface">
      <header className="flex h-14 shrink-0 items-center gap-2 border-b border-line px-3 desktop:px-5">
        <button
          type="button"
          aria-label={t('common.back')}
          onClick={back}
          className="flex h-10 w-10 shrink-0 items-center justify-center rounded-full text-ink hover:bg-surface-secondary focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary"
        >
          <Icon name="arrow-left" size={22} />
        </button>
        <h1 className="min-w-0 flex-1 truncate text-lg font-semibold text-ink">{title}</h1>
        {actions && <div className="flex shrink-0 items-center gap-2">{actions}</div>}
      </header>
      <main className="min-h-0 flex-1 overflow-y-auto">{children}</main>
    </div>
  );
}
