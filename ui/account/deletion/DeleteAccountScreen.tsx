import { useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { errorText } from '../../core/api';
import { Button, Icon, Input, useConfirmDialog } from '../../core/components';
import { formatLongDate } from '../../core/format';
import { useBackOr } from '../../core/layout';
import { toast } from '../../core/toast';
import { useAccountDeletionGraceDays, useCancelAccountDeletion, useIdentity, useMe, useRequestAccountDeletion, useTouchedErrors } from '../me';
import { deletionPageState, deletionProblems, deletionRequestBody, REASON_MAX, type DeletionField, type DeletionForm } from './deletionRules';

function GoBack() {
  const { t } = useTranslation();
  const back = useBackOr('/settings');
  return (
    <p className="text-center text-sm text-ink-secondary">
      {t('deleteAccount.changedMind')}{' '}
      <button type="button" onClick={back} className="font-semibold text-primary hover:underline">
        {t('deleteAccount.goBack')}
      </button>
    </p>
  );
}

function RequestState({ passwordSet, days }: { passwordSet: boolean; days: number }) {
  const { t } = useTranslation();
  const request = useRequestAccountDeletion();
  const { confirm, dialog } = useConfirmDialog();
  const [form, setForm] = useState<DeletionForm>({ reason: '', password: '' });
  const problems = useMemo(() => {
    const keys = deletionProblems(form, passwordSet);
    const out: Partial<Record<DeletionField, string>> = {};
    if (keys.reason) out.reason = t('deleteAccount.errors.reasonMax', { max: REASON_MAX });
    if (keys.password) out.password = t('deleteAccount.errors.passwordRequired');
    return out;
  }, [form, passwordSet, t]);
  const errors = useTouchedErrors(problems);

  const send = () => {
    request.mutate(deletionRequestBody(form, passwordSet), {
      onSuccess: () =>
        toast.show({ type: 'success', text1: t('deleteAccount.successTitle'), text2: t('deleteAccount.successBody') }),
      onError: (error) =>
        toast.show({ type: 'error', text1: t('deleteAccount.errorTitle'), text2: errorText(error, t('deleteAccount.errors.fallback')) }),
    });
  };

  const submit = () => {
    if (request.isPending) return;
    errors.touchAll();
    if (!errors.valid) return;
    confirm({
      title: t('deleteAccount.confirmTitle'),
      message: t('deleteAccount.confirmBody', { days }),
      buttons: [
        { text: t('common.cancel'), style: 'cancel' },
        { text: t('deleteAccount.confirmAction'), style: 'destructive', onPress: send },
      ],
    });
  };

  const bullets = [
    t('deleteAccount.bullet1'),
    t('deleteAccount.bullet2', { days }),
    t('deleteAccount.bullet3'),
    t('deleteAccount.bullet4'),
    t('deleteAccount.bullet5'),
  ];

  return (
    <form
      className="flex flex-col gap-5"
      noValidate
      onSubmit={(e) => {
        e.preventDefault();
        submit();
      }}
    >
      <div className="flex gap-3 rounded-2xl border border-danger bg-danger-tint p-4">
        <Icon name="alert-triangle" size={22} className="shrink-0 text-danger" />
        <div>
          <p className="text-base font-semibold text-danger">{t('deleteAccount.warningTitle')}</p>
          <p className="mt-1 text-sm text-ink">{t('deleteAccount.warningBody')}</p>
        </div>
      </div>
      <div>
        <h2 className="text-sm font-semibold uppercase tracking-wide text-ink-secondary">{t('deleteAccount.whatHappensTitle')}</h2>
        <ul className="mt-2 flex flex-col gap-1.5 text-sm text-ink">
          {bullets.map((line) => (
            <li key={line}>• {line}</li>
          ))}
        </ul>
      </div>
      <Input
        label={t('deleteAccount.reasonLabel')}
        multiline
        numberOfLines={4}
        maxLength={REASON_MAX}
        placeholder={t('deleteAccount.reasonPlaceholder')}
        value={form.reason}
        onChange={(e) => setForm((f) => ({ ...f, reason: e.target.value }))}
        onBlur={() => errors.touch('reason')}
        error={errors.shown.reason}
      />
      {passwordSet && (
        <Input
          label={t('deleteAccount.passwordLabel')}
          icon="lock"
          togglePassword
          autoCapitalize="none"
          autoCorrect="off"
          autoComplete="current-password"
          placeholder={t('deleteAccount.passwordPlaceholder')}
          value={form.password}
          onChange={(e) => setForm((f) => ({ ...f, password: e.target.value }))}
          onBlur={() => errors.touch('password')}
          error={errors.shown.password}
        />
      )}
      <Button type="submit" label={t('deleteAccount.submit')} className="!bg-danger !text-white" loading={request.isPending} />
      <GoBack />
      {dialog}
    </form>
  );
}

function ScheduledState({ scheduledAt }: { scheduledAt: string | null | undefined }) {
  const { t } = useTranslation();
  const cancel = useCancelAccountDeletion();
  const date = scheduledAt ? formatLongDate(scheduledAt) : '';
  const onCancel = () => {
    if (cancel.isPending) return;
    cancel.mutate(undefined, {
      onSuccess: () =>
        toast.show({ type: 'success', text1: t('deleteAccount.cancelSuccessTitle'), text2: t('deleteAccount.cancelSuccessBody') }),
      onError: (error) =>
        toast.show({ type: 'error', text1: t('deleteAccount.errorTitle'), text2: errorText(error, t('deleteAccount.errors.fallback')) }),
    });
  };
  return (
    <div className="flex flex-col gap-5">
      <div className="flex gap-3 rounded-2xl border border-[#EBCF9F] bg-[#FAEEDA] p-4">
        <Icon name="clock" size={22} className="shrink-0 text-[#854F0B]" />
        <div>
          <p className="text-base font-semibold text-ink">{t('deleteAccount.pendingTitle')}</p>
          <p className="mt-1 text-sm text-ink">
            {date ? t('deleteAccount.pendingBody', { date }) : t('deleteAccount.pendingBodyNoDate')}
          </p>
          <p className="mt-1 text-sm text-ink-secondary">{t('deleteAccount.pendingHint')}</p>
        </div>
      </div>
      <Button label={t('deleteAccount.cancelAction')} onPress={onCancel} loading={cancel.isPending} />
      <GoBack />
    </div>
  );
}

/** Asking the service to delete the account, and taking the request back within its grace period. */
export function DeleteAccountScreen() {
  const me = useMe();
  const identity = useIdentity();
  const days = useAccountDeletionGraceDays();
  const user = me.data?.user;
  // An identity that could not be read counts as an account without a password.
  const passwordSet = identity.data?.is_password_set === true;
  return (
    <div className="mx-auto w-full max-w-[640px] px-6 py-6">
      {deletionPageState(user) === 'scheduled' ? (
        <ScheduledState scheduledAt={user?.deletion_scheduled_at} />
      ) : (
        <RequestState key={String(passwordSet)} passwordSet={passwordSet} days={days} />
      )}
    </div>
  );
}
