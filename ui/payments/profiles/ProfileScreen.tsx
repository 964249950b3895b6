import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { SectionState, Skeleton, SkeletonRow, StatusBadge, useConfirmDialog } from '../../core/components';
import { FullPage, useBackOr } from '../../core/layout';
import { toast } from '../../core/toast';
import { PaymentIcon } from '../components/PaymentIcon';
import { Segments } from '../components/Segments';
import { DocumentsTab } from '../documents/DocumentsTab';
import { MethodsTab } from '../methods/MethodsTab';
import { useDeletePaymentProfile, usePaymentProfile, useUpdatePaymentProfile } from '../payments.queries';
import type { PaymentProfile, PaymentProfileWrite } from '../payments.records';
import { useFailureToast } from '../screens.shared';
import { ProfileDataForm } from './ProfileDataForm';
import { profileStatus, profileSubtitle } from './profileFormRules';

type Tab = 'methods' | 'documents' | 'profile';

export function ProfileScreen({ id }: { id: number }) {
  const { t } = useTranslation();
  const query = usePaymentProfile(id);
  if (id > 0 && query.isPending)
    return (
      <FullPage title={t('paymentProfiles.title')} fallback="/payments">
        <div className="mx-auto flex w-full max-w-2xl flex-col gap-3 px-4 py-5">
          <Skeleton style={{ width: '60%', height: 28 }} />
          {[0, 1, 2].map((i) => (
            <SkeletonRow key={i} />
          ))}
        </div>
      </FullPage>
    );
  if (!query.data)
    return (
      <FullPage title={t('paymentProfiles.title')} fallback="/payments">
        <div className="mx-auto w-full max-w-2xl px-4 py-5">
          <SectionState
            icon="alert-triangle"
            title={t('paymentProfiles.notFound')}
            actionLabel={id > 0 ? t('common.retry') : null}
            onActionPress={() => void query.refetch()}
          />
        </div>
      </FullPage>
    );
  return <Profile profile={query.data} />;
}

function Profile({ profile }: { profile: PaymentProfile }) {
  const { t } = useTranslation();
  const [tab, setTab] = useState<Tab>('methods');
  const remove = useDeletePaymentProfile();
  const update = useUpdatePaymentProfile(profile.id);
  const back = useBackOr('/payments');
  const failed = useFailureToast();
  const { confirm, dialog } = useConfirmDialog();
  const status = profileStatus(profile.computed_status);

  const askDelete = () =>
    confirm({
      title: t('paymentProfiles.deleteConfirmTitle'),
      message: t('paymentProfiles.deleteConfirm', { name: profile.legal_name }),
      buttons: [
        { text: t('common.cancel'), style: 'cancel' },
        {
          text: t('common.delete'),
          style: 'destructive',
          onPress: () => remove.mutate(profile.id, { onSuccess: back, onError: (error) => failed(error) }),
        },
      ],
    });

  const save = async (record: PaymentProfileWrite) => {
    try {
      await update.mutateAsync(record);
      toast.show({ type: 'success', text1: t('common.saved') });
    } catch (error) {
      failed(error);
      throw error;
    }
  };

  return (
    <FullPage
      title={profile.legal_name}
      fallback="/payments"
      actions={
        <button
          type="button"
          aria-label={t('paymentProfiles.deleteConfirmTitle')}
          onClick={askDelete}
          className="flex h-10 w-10 items-center justify-center rounded-full text-danger hover:bg-surface-secondary focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary"
        >
          <PaymentIcon name="trash" size={20} />
        </button>
      }
    >
      <div className="mx-auto flex w-full max-w-2xl flex-col gap-4 px-4 py-5 desktop:px-6">
        <div className="flex items-start gap-3">
          <div className="min-w-0 flex-1">
            <h2 className="line-clamp-2 text-xl font-semibold text-ink">{profile.legal_name}</h2>
            <p className="text-sm text-ink-secondary">{profileSubtitle(profile)}</p>
          </div>
          <StatusBadge tone={status.tone} label={t(status.key)} />
        </div>
        <Segments
          label={profile.legal_name}
          value={tab}
          onChange={setTab}
          segments={[
            { value: 'methods', label: t('paymentProfiles.tabs.methodsShort'), icon: 'credit-card' },
            { value: 'documents', label: t('paymentProfiles.tabs.documentsShort'), icon: 'file-text' },
            { value: 'profile', label: t('paymentProfiles.tabs.profileShort'), icon: 'briefcase' },
          ]}
        />
        {tab === 'methods' && <MethodsTab profile={profile} />}
        {tab === 'documents' && <DocumentsTab profile={profile} />}
        {tab === 'profile' && <ProfileDataForm profile={profile} isPending={update.isPending} submitLabel={t('common.save')} onSubmit={save} />}
      </div>
      {dialog}
    </FullPage>
  );
}
