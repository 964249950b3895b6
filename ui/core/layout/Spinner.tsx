import { useTranslation } from 'react-i18next';
import { Spinner } from '../components/Spinner';

/** A centred activity indicator over the whole window. */
export function FullScreenSpinner() {
  const { t } = useTranslation();
  return (
    <div role="status" aria-label={t('common.loading')} className="flex h-full w-full flex-1 items-center justify-center bg-surface">
      <Spinner size={32} />
    </div>
  );
}
