import { createFileRoute } from '@tanstack/react-router';
import { useTranslation } from 'react-i18next';
import { DeleteAccountScreen } from '../../../account/deletion/DeleteAccountScreen';
import { FullPage } from '../../../core/layout';

function DeleteAccountPage() {
  const { t } = useTranslation();
  return (
    <FullPage title={t('deleteAccount.title')} fallback="/settings">
      <DeleteAccountScreen />
    </FullPage>
  );
}

export const Route = createFileRoute('/(pages)/settings/delete-account')({ component: DeleteAccountPage });
