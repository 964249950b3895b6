import { createFileRoute } from '@tanstack/react-router';
import { useTranslation } from 'react-i18next';
import { SettingsIndexScreen } from '../../../account/settings/SettingsIndexScreen';
import { FullPage } from '../../../core/layout';

function SettingsPage() {
  const { t } = useTranslation();
  return (
    <FullPage title={t('settings.title')} fallback="/more">
      <SettingsIndexScreen />
    </FullPage>
  );
}

export const Route = createFileRoute('/(pages)/settings/')({ component: SettingsPage });
