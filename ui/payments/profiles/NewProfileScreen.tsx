import { useRouter } from '@tanstack/react-router';
import { useTranslation } from 'react-i18next';
import { FullPage } from '../../core/layout';
import { useCreatePaymentProfile } from '../payments.queries';
import type { PaymentProfileWrite } from '../payments.records';
import { useFailureToast } from '../screens.shared';
import { ProfileDataForm } from './ProfileDataForm';

export function NewProfileScreen() {
  const { t } = useTranslation();
  const router = useRouter();
  const create = useCreatePaymentProfile();
  const failed = useFailureToast();
  const submit = async (record: PaymentProfileWrite) => {
    try {
      const profile = await create.mutateAsync(record);
      // Replaced, not pushed: going back from the new profile skips the finished form.
      void router.navigate({ to: '/payments/profiles/$id', params: { id: String(profile.id) }, replace: true });
    } catch (error) {
      failed(error);
      throw error;
    }
  };
  return (
    <FullPage title={t('paymentProfiles.create')} fallback="/payments">
      <div className="mx-auto flex w-full max-w-2xl flex-col gap-4 px-4 py-5 desktop:px-6">
        <p className="text-sm text-ink-secondary">{t('paymentProfiles.subtitle')}</p>
        <ProfileDataForm isPending={create.isPending} submitLabel={t('common.create')} onSubmit={submit} />
      </div>
    </FullPage>
  );
}
