import { useTranslation } from 'react-i18next';

/** A centred activity indicator over the whole window. */
export function FullScreenSpinner() {
  const { t } = useTranslation();
  return (
    <div role="status" aria-label={t('common.loading')} className="flex h-full w-full flex-1 items-center justify-center bg-surface">
      <span className="h-8 w-8 animate-spin rounded-full border-[3px] border-line border-t-primary" />
    </div>
  );
}
