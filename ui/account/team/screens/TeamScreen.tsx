import { useNavigate } from '@tanstack/react-router';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Button, FilterPills, Icon, SearchInput, SectionState, SkeletonRow, useConfirmDialog } from '../../../core/components';
import { errorText } from '../../../core/api';
import { useDebouncedSearch } from '../../../core/hooks';
import { FullPage, useBackOr } from '../../../core/layout';
import { toast } from '../../../core/toast';
import { CareIcon } from '../../reviews/components/CareIcon';
import { TeamMemberCard } from '../components/TeamMemberCard';
import { useCurrentUserId, useRemoveTeamMember, useTeamMembers } from '../team.queries';
import type { TeamMember } from '../team.records';
import { canRemoveMember, filterMembers, rolePills, teamControls, type TeamFilter } from '../teamPermissions';

const TEAM_SEARCH_DEBOUNCE_MS = 200;

/** The team: who is in it, with their roles; invite, remove and leave as the user's rights allow. */
export function TeamScreen() {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const back = useBackOr('/more');
  const query = useTeamMembers();
  const self = useCurrentUserId();
  const remove = useRemoveTeamMember();
  const { confirm, dialog } = useConfirmDialog();
  const [role, setRole] = useState<TeamFilter>('all');
  const [searchText, setSearchText] = useState('');
  const search = useDebouncedSearch(searchText, TEAM_SEARCH_DEBOUNCE_MS);

  const members = query.data?.members ?? [];
  const canManage = query.data?.can_manage ?? false;
  const controls = teamControls(canManage);
  const shown = filterMembers(members, role, search);
  const filtering = role !== 'all' || search !== '';
  const invite = () => void navigate({ to: '/team/invite' });

  const removeNow = (member: TeamMember, leaving: boolean) =>
    remove.mutate(member.user_id, {
      onSuccess: () => {
        if (leaving) {
          toast.show({ type: 'success', text1: t('team.toast.leftTitle') });
          back();
        } else {
          toast.show({ type: 'success', text1: t('team.toast.removedTitle') });
        }
      },
      onError: (error) => toast.show({ type: 'error', text1: t('team.toast.removeFailedTitle'), text2: errorText(error, '') }),
    });

  const askRemove = (member: TeamMember) => {
    const leaving = member.user_id === self;
    confirm({
      title: t(leaving ? 'team.member.leaveTitle' : 'team.member.removeTitle'),
      message: leaving ? t('team.member.leaveBody') : t('team.member.removeBody', { name: member.name?.trim() || member.email || '' }),
      buttons: [
        { text: t('common.cancel'), style: 'cancel' },
        { text: t(leaving ? 'team.member.leaveAction' : 'team.member.removeAction'), style: 'destructive', onPress: () => removeNow(member, leaving) },
      ],
    });
  };

  let list;
  if (shown.length > 0) {
    list = shown.map((member) => (
      <TeamMemberCard
        key={member.user_id}
        member={member}
        isSelf={member.user_id === self}
        canRemove={canRemoveMember(member, member.user_id === self, canManage)}
        removing={remove.isPending && remove.variables === member.user_id}
        onRemove={askRemove}
      />
    ));
  } else if (query.data === undefined && query.isPending) {
    list = [0, 1, 2].map((i) => <SkeletonRow key={i} height={88} />);
  } else if (query.data === undefined && query.isError) {
    list = (
      <SectionState icon="alert-triangle" title={t('common.error')} description={t('team.error.description')} actionLabel={t('common.retry')} onActionPress={() => void query.refetch()} />
    );
  } else if (filtering) {
    list = (
      <SectionState
        icon="search"
        title={t('team.empty.searchTitle')}
        description={search !== '' ? t('team.empty.searchDescription', { query: searchText.trim() }) : t('team.empty.filterDescription')}
        actionLabel={t('team.empty.resetAction')}
        onActionPress={() => {
          setRole('all');
          setSearchText('');
        }}
      />
    );
  } else {
    list = (
      <SectionState
        iconElement={<CareIcon name="users" size={22} className="mb-1 text-ink-secondary" />}
        title={t('team.empty.membersTitle')}
        description={t('team.empty.membersDescription')}
        actionLabel={controls.invite ? t('team.member.invite') : null}
        onActionPress={controls.invite ? invite : null}
      />
    );
  }

  const actions = controls.invite ? (
    <button
      type="button"
      aria-label={t('team.member.invite')}
      onClick={invite}
      className="flex h-10 w-10 items-center justify-center rounded-full text-ink hover:bg-surface-secondary focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary"
    >
      <Icon name="plus" size={22} />
    </button>
  ) : null;

  return (
    <FullPage title={t('team.title')} fallback="/more" actions={actions}>
      <div className="flex h-full min-h-0 flex-col">
        <div className="min-h-0 flex-1 overflow-y-auto">
          <div className={`mx-auto flex w-full max-w-2xl flex-col gap-3 pt-4 ${controls.invite ? 'pb-[140px]' : 'pb-8'}`}>
            <p className="px-6 text-sm text-ink-secondary">{t('team.subtitle')}</p>
            {query.data && controls.readOnlyHint && (
              <div className="mx-6 flex items-center gap-2 rounded-xl bg-surface-secondary px-3 py-2.5 text-sm text-ink-secondary" data-testid="team-read-only">
                <Icon name="lock" size={16} />
                {t('team.readOnlyHint')}
              </div>
            )}
            {members.length > 0 && (
              <>
                <div className="px-6">
                  <SearchInput value={searchText} onChangeText={setSearchText} placeholder={t('team.searchPlaceholder')} />
                </div>
                <FilterPills
                  value={role}
                  options={rolePills(members, role).map((p) => ({ id: p.id, label: t(`team.filter.${p.id}`), count: p.count }))}
                  onChange={setRole}
                  label={t('team.title')}
                />
              </>
            )}
            <div className="flex flex-col gap-2 px-6">{list}</div>
          </div>
        </div>
        {controls.invite && (
          <div className="border-t border-line bg-surface px-6 py-3">
            <div className="mx-auto max-w-2xl">
              <Button label={t('team.member.invite')} icon="plus" onPress={invite} />
            </div>
          </div>
        )}
      </div>
      {dialog}
    </FullPage>
  );
}
