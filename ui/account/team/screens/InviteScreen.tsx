import { useState, type FormEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { Button, Icon, Input, Spinner } from '../../../core/components';
import { errorText } from '../../../core/api';
import { FullPage, useBackOr } from '../../../core/layout';
import { toast } from '../../../core/toast';
import { CareIcon } from '../../reviews/components/CareIcon';
import { useInviteTeamMember, useTeamRoles } from '../team.queries';
import { effectiveRole, inviteBody, MAX_MEMBER_NAME, memberRoleLabel, validateInvite } from '../teamPermissions';

type Field = 'email' | 'name';

/** The invitation form: e-mail, optional name, and one of the roles the user may hand out. */
export function InviteScreen() {
  const { t } = useTranslation();
  const back = useBackOr('/team');
  const roles = useTeamRoles();
  const invite = useInviteTeamMember();
  const [email, setEmail] = useState('');
  const [name, setName] = useState('');
  const [chosen, setChosen] = useState<string | null>('member');
  const [touched, setTouched] = useState<Partial<Record<Field, boolean>>>({});
  const role = effectiveRole(chosen, roles.data);
  const problems = validateInvite(email, name);
  const errorOf = (field: Field) => {
    if (!touched[field]) return null;
    if (field === 'email' && problems.email) return t(`team.invite.errors.${problems.email === 'required' ? 'emailRequired' : 'emailInvalid'}`);
    if (field === 'name' && problems.name) return t('team.invite.errors.nameMax', { max: MAX_MEMBER_NAME });
    return null;
  };
  const anyAssignable = roles.data?.some((r) => r.assignable) ?? false;

  const submit = (event?: FormEvent) => {
    event?.preventDefault();
    setTouched({ email: true, name: true });
    if (problems.email || problems.name || !role || invite.isPending) return;
    invite.mutate(inviteBody(email, role, name), {
      onSuccess: ({ createdUser }) => {
        toast.show({
          type: 'success',
          text1: t('team.invite.toast.successTitle'),
          text2: createdUser ? t('team.invite.toast.createdBody') : t('team.invite.toast.invitedBody'),
        });
        back();
      },
      onError: (error) => toast.show({ type: 'error', text1: t('team.invite.toast.failedTitle'), text2: errorText(error, t('team.invite.toast.failedBody')) }),
    });
  };

  let roleList;
  if (roles.data === undefined && roles.isPending) {
    roleList = (
      <div className="flex justify-center rounded-2xl border border-line p-6">
        <Spinner label={t('common.loading')} />
      </div>
    );
  } else if (roles.data === undefined) {
    roleList = (
      <button type="button" onClick={() => void roles.refetch()} className="flex items-center gap-2 rounded-2xl border border-line p-4 text-left text-sm text-ink hover:bg-surface-secondary">
        <Icon name="alert-triangle" size={18} className="text-danger" />
        <span className="flex-1">{t('team.invite.rolesError')}</span>
        <span className="font-semibold text-primary">{t('common.retry')}</span>
      </button>
    );
  } else {
    roleList = (
      <div role="radiogroup" aria-label={t('team.invite.roleLabel')} className="flex flex-col gap-2">
        {roles.data.map((r) => {
          const selected = r.value === role;
          return (
            <label
              key={r.value}
              className={`flex items-start gap-3 rounded-2xl border p-3 has-[:focus-visible]:outline has-[:focus-visible]:outline-2 has-[:focus-visible]:outline-primary ${
                selected ? 'border-primary' : 'border-line'
              } ${r.assignable ? 'cursor-pointer hover:bg-surface-secondary' : 'opacity-50'}`}
            >
              <input type="radio" name="invite-role" className="sr-only" checked={selected} disabled={!r.assignable} onChange={() => setChosen(r.value)} />
              <span className={selected ? 'text-primary' : 'text-ink-secondary'}>
                {r.assignable ? <CareIcon name={selected ? 'check-circle' : 'circle'} size={20} /> : <Icon name="lock" size={20} />}
              </span>
              <span className="flex flex-1 flex-col">
                <span className="text-sm font-semibold text-ink">{r.label?.trim() || memberRoleLabel(t, r.value)}</span>
                {r.description && <span className="text-xs text-ink-secondary">{r.description}</span>}
                {!r.assignable && <span className="text-xs text-ink-secondary">{t('team.invite.roleNotAssignable')}</span>}
              </span>
            </label>
          );
        })}
      </div>
    );
  }

  return (
    <FullPage title={t('team.invite.title')} fallback="/team">
      <form onSubmit={submit} noValidate className="flex h-full min-h-0 flex-col">
        <div className="min-h-0 flex-1 overflow-y-auto">
          <div className="mx-auto flex w-full max-w-xl flex-col gap-4 p-6">
            <p className="text-sm text-ink-secondary">{t('team.invite.subtitle')}</p>
            <Input
              label={t('team.invite.emailLabel')}
              icon="mail"
              type="email"
              autoCapitalize="none"
              autoCorrect="off"
              placeholder={t('team.invite.emailPlaceholder')}
              value={email}
              onChange={(e) => setEmail(e.target.value)}
              onBlur={() => setTouched((v) => ({ ...v, email: true }))}
              error={errorOf('email')}
            />
            <Input
              label={t('team.invite.nameLabel')}
              icon="user"
              autoCapitalize="words"
              placeholder={t('team.invite.namePlaceholder')}
              value={name}
              onChange={(e) => setName(e.target.value)}
              onBlur={() => setTouched((v) => ({ ...v, name: true }))}
              error={errorOf('name')}
            />
            <p className="text-sm font-semibold text-ink">{t('team.invite.roleLabel')}</p>
            {roleList}
          </div>
        </div>
        <div className="border-t border-line bg-surface px-6 py-3">
          <div className="mx-auto max-w-xl">
            <Button type="submit" label={t('team.invite.submit')} icon="mail" disabled={!anyAssignable} loading={invite.isPending} />
          </div>
        </div>
      </form>
    </FullPage>
  );
}
