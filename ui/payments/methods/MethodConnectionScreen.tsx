import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Button, Input, SectionState, Skeleton, StatusBadge, Toggle, useConfirmDialog } from '../../core/components';
import { FullPage, useBackOr } from '../../core/layout';
import { toast } from '../../core/toast';
import { useConnectPaymentMethod, useDisconnectPaymentMethod, usePaymentProfileMethods, useUpdatePaymentMethodConnection } from '../payments.queries';
import type { ProfileMethod } from '../payments.records';
import { useFailureToast } from '../screens.shared';
import { connectionFieldErrors, connectionRequest, helpText, initialActive, methodBadge, methodDescription, methodState, methodTitle } from './methodRules';

export function MethodConnectionScreen({ profileId, methodId }: { profileId: number; methodId: number }) {
  const { t } = useTranslation();
  const back = useBackOr(profileId > 0 ? `/payments/profiles/${profileId}` : '/payments');
  const query = usePaymentProfileMethods(profileId);
  const method = query.data?.find((m) => m.id === methodId);
  const fallback = profileId > 0 ? `/payments/profiles/${profileId}` : '/payments';

  if (profileId > 0 && query.isPending)
    return (
      <FullPage title={t('paymentProfiles.methods.title')} fallback={fallback}>
        <div className="mx-auto flex w-full max-w-2xl flex-col gap-3 px-4 py-5">
          <Skeleton style={{ width: '60%', height: 28 }} />
          <Skeleton className="w-full" style={{ height: 120 }} />
        </div>
      </FullPage>
    );
  if (!method)
    return (
      <FullPage title={t('paymentProfiles.methods.title')} fallback={fallback}>
        <div className="mx-auto w-full max-w-2xl px-4 py-5">
          <SectionState
            icon="alert-triangle"
            title={t('paymentProfiles.notFound')}
            actionLabel={query.isError ? t('common.retry') : t('common.back')}
            onActionPress={query.isError ? () => void query.refetch() : back}
          />
        </div>
      </FullPage>
    );
  // A refetch that changes the method or its switch starts the form over.
  return <ConnectionForm key={`${method.id}:${String(method.connection?.is_active)}`} profileId={profileId} method={method} fallback={fallback} />;
}

function ConnectionForm({ profileId, method, fallback }: { profileId: number; method: ProfileMethod; fallback: string }) {
  const { t, i18n } = useTranslation();
  const back = useBackOr(fallback);
  const failed = useFailureToast();
  const connect = useConnectPaymentMethod(profileId);
  const update = useUpdatePaymentMethodConnection(profileId);
  const disconnect = useDisconnectPaymentMethod(profileId);
  const { confirm, dialog } = useConfirmDialog();
  const [values, setValues] = useState<Record<string, string>>({});
  const [errors, setErrors] = useState<Record<string, string>>({});
  const [active, setActive] = useState(() => initialActive(method));
  const fields = method.connection_fields ?? [];
  const badge = methodBadge(methodState(method));
  const connected = Boolean(method.is_connected);
  const busy = connect.isPending || update.isPending;
  const description = methodDescription(method, i18n.language);

  const save = () => {
    if (busy) return;
    const found = connectionFieldErrors(fields, values, connected);
    setErrors(found);
    if (Object.keys(found).length > 0) return;
    const request = connectionRequest(method, values, active);
    const mutation = request.kind === 'connect' ? connect : update;
    mutation.mutate(
      { methodId: method.id, payload: request.payload },
      {
        onSuccess: () => {
          toast.show({ type: 'success', text1: t('common.saved') });
          back();
        },
        onError: (error) => failed(error),
      },
    );
  };

  const askDisconnect = () =>
    confirm({
      title: t('paymentProfiles.methods.disconnectConfirmTitle'),
      message: t('paymentProfiles.methods.disconnectConfirm'),
      buttons: [
        { text: t('common.cancel'), style: 'cancel' },
        {
          text: t('paymentProfiles.methods.disconnect'),
          style: 'destructive',
          onPress: () =>
            disconnect.mutate(method.id, {
              onSuccess: () => {
                toast.show({ type: 'success', text1: t('paymentProfiles.methods.disconnected') });
                back();
              },
              onError: (error) => failed(error),
            }),
        },
      ],
    });

  const heading = t(connected ? 'paymentProfiles.methods.editConnection' : 'paymentProfiles.methods.connectMethod');
  return (
    <FullPage title={heading} fallback={fallback}>
      <form
        className="mx-auto flex w-full max-w-2xl flex-col gap-4 px-4 py-5 desktop:px-6"
        noValidate
        onSubmit={(e) => {
          e.preventDefault();
          save();
        }}
      >
        <div className="flex items-center gap-2">
          <h2 className="min-w-0 flex-1 text-xl font-semibold text-ink">{methodTitle(method, i18n.language)}</h2>
          {badge && <StatusBadge tone={badge.tone} label={t(badge.key)} />}
        </div>
        {description && <p className="text-sm text-ink-secondary">{description}</p>}
        {fields.length === 0 && <p className="text-sm text-ink-secondary">{t('paymentProfiles.methods.noFields')}</p>}
        {fields.map((field) => {
          const help = helpText(field.help);
          return (
            <div key={field.key} className="flex flex-col gap-1">
              <Input
                label={field.required ? `${field.label} *` : field.label}
                value={values[field.key] ?? ''}
                placeholder={field.placeholder ?? undefined}
                type={field.type === 'email' ? 'email' : 'text'}
                inputMode={field.type === 'email' ? 'email' : undefined}
                togglePassword={field.type === 'password'}
                autoCapitalize="none"
                autoComplete={field.type === 'password' ? 'new-password' : 'off'}
                error={errors[field.key] ? t(errors[field.key]!) : null}
                onChange={(e) => {
                  const value = e.target.value;
                  setValues((v) => ({ ...v, [field.key]: value }));
                  if (errors[field.key]) setErrors(({ [field.key]: _, ...rest }) => rest);
                }}
              />
              {help && <p className="text-xs text-ink-secondary">{help}</p>}
            </div>
          );
        })}
        <div className="flex items-center justify-between rounded-2xl bg-surface-secondary px-4 py-3">
          <span className="text-base text-ink">{t('paymentProfiles.methods.active')}</span>
          <Toggle value={active} onValueChange={setActive} accessibilityLabel={t('paymentProfiles.methods.active')} />
        </div>
        <Button type="submit" variant="dark" label={t(connected ? 'common.save' : 'paymentProfiles.methods.connect')} loading={busy} />
        {connected && (
          <Button variant="danger-outline" label={t('paymentProfiles.methods.disconnect')} loading={disconnect.isPending} onPress={askDisconnect} />
        )}
      </form>
      {dialog}
    </FullPage>
  );
}
