import { useTranslation } from 'react-i18next';
import { SectionState, Skeleton, useConfirmDialog } from '../../core/components';
import { FullPage, useBackOr } from '../../core/layout';
import { toast } from '../../core/toast';
import { PaymentIcon } from '../components/PaymentIcon';
import { useCreateCustomPaymentMethod, useCustomPaymentMethod, useDeleteCustomPaymentMethod, useUpdateCustomPaymentMethod } from '../payments.queries';
import type { CustomPaymentMethod, CustomPaymentMethodWrite } from '../payments.records';
import { useFailureToast } from '../screens.shared';
import { CustomMethodForm } from './CustomMethodForm';

export function NewCustomMethodScreen() {
  const { t } = useTranslation();
  const create = useCreateCustomPaymentMethod();
  const back = useBackOr('/payments');
  const failed = useFailureToast();
  const submit = async (body: CustomPaymentMethodWrite) => {
    try {
      await create.mutateAsync(body);
      toast.show({ type: 'success', text1: t('common.created') });
      back();
    } catch (error) {
      failed(error, 'customPaymentMethods.form.saveError');
      throw error;
    }
  };
  return (
    <FullPage title={t('customPaymentMethods.create')} fallback="/payments">
      <div className="mx-auto flex w-full max-w-2xl flex-col gap-4 px-4 py-5 desktop:px-6">
        <p className="text-sm text-ink-secondary">{t('customPaymentMethods.createDescription')}</p>
        <CustomMethodForm isPending={create.isPending} submitLabel={t('common.create')} onSubmit={submit} />
      </div>
    </FullPage>
  );
}

export function EditCustomMethodScreen({ id }: { id: number }) {
  const { t } = useTranslation();
  const query = useCustomPaymentMethod(id);
  if (id > 0 && query.isPending)
    return (
      <FullPage title={t('customPaymentMethods.edit')} fallback="/payments">
        <div className="mx-auto flex w-full max-w-2xl flex-col gap-3 px-4 py-5">
          <Skeleton style={{ width: '60%', height: 28 }} />
          <Skeleton className="w-full" style={{ height: 300 }} />
        </div>
      </FullPage>
    );
  if (!query.data)
    return (
      <FullPage title={t('customPaymentMethods.edit')} fallback="/payments">
        <div className="mx-auto w-full max-w-2xl px-4 py-5">
          <SectionState
            icon="alert-triangle"
            title={t('common.error')}
            actionLabel={id > 0 ? t('common.retry') : null}
            onActionPress={() => void query.refetch()}
          />
        </div>
      </FullPage>
    );
  return <EditMethod method={query.data} />;
}

function EditMethod({ method }: { method: CustomPaymentMethod }) {
  const { t } = useTranslation();
  const update = useUpdateCustomPaymentMethod(method.id);
  const remove = useDeleteCustomPaymentMethod();
  const back = useBackOr('/payments');
  const failed = useFailureToast();
  const { confirm, dialog } = useConfirmDialog();
  const submit = async (body: CustomPaymentMethodWrite) => {
    try {
      await update.mutateAsync(body);
      toast.show({ type: 'success', text1: t('common.saved') });
    } catch (error) {
      failed(error, 'customPaymentMethods.form.saveError');
      throw error;
    }
  };
  const askDelete = () =>
    confirm({
      title: t('customPaymentMethods.deleteConfirmTitle'),
      message: t('customPaymentMethods.deleteConfirm', { title: method.title }),
      buttons: [
        { text: t('common.cancel'), style: 'cancel' },
        {
          text: t('common.delete'),
          style: 'destructive',
          onPress: () =>
            remove.mutate(method.id, {
              onSuccess: () => {
                toast.show({ type: 'success', text1: t('common.deleted') });
                back();
              },
              onError: (error) => failed(error),
            }),
        },
      ],
    });
  return (
    <FullPage
      title={t('customPaymentMethods.edit')}
      fallback="/payments"
      actions={
        <button
          type="button"
          aria-label={t('customPaymentMethods.deleteConfirmTitle')}
          onClick={askDelete}
          className="flex h-10 w-10 items-center justify-center rounded-full text-danger hover:bg-surface-secondary focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary"
        >
          <PaymentIcon name="trash" size={20} />
        </button>
      }
    >
      <div className="mx-auto flex w-full max-w-2xl flex-col gap-4 px-4 py-5 desktop:px-6">
        <CustomMethodForm method={method} isPending={update.isPending} submitLabel={t('common.save')} onSubmit={submit} />
      </div>
      {dialog}
    </FullPage>
  );
}
