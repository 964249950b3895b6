import { useTranslation } from 'react-i18next';

/** A screen's frame with its title, for areas whose content is not built yet. */
export function ScreenPlaceholder({ titleKey }: { titleKey: string }) {
  const { t } = useTranslation();
  return (
    <section className="px-6 py-8">
      <h1 className="text-2xl font-bold text-ink">{t(titleKey)}</h1>
    </section>
  );
}
