import { useTranslation } from 'react-i18next';
import { Icon, StatusBadge } from '../../../core/components';
import type { TeamMember } from '../team.records';
import { memberInitials, memberRoleLabel, memberRoleTone } from '../teamPermissions';

export interface TeamMemberCardProps {
  member: TeamMember;
  canRemove: boolean;
  removing: boolean;
  onRemove: (member: TeamMember) => void;
  isSelf: boolean;
}

export function TeamMemberCard({ member, canRemove, removing, onRemove, isSelf }: TeamMemberCardProps) {
  const { t } = useTranslation();
  const shown = member.name?.trim() || member.email || t('team.member.noName');
  return (
    <div className="flex items-center gap-3 rounded-2xl border border-line bg-surface p-4" data-testid="team-member" data-email={member.email ?? ''}>
      <span className="flex h-11 w-11 shrink-0 items-center justify-center rounded-full bg-primary-tint text-sm font-semibold text-primary">
        {memberInitials(member.name, member.email)}
      </span>
      <span className="flex min-w-0 flex-1 flex-col gap-1">
        <span className="flex min-w-0 items-baseline gap-1.5">
          <span className="truncate text-sm font-semibold text-ink">{shown}</span>
          {isSelf && <span className="shrink-0 text-xs text-ink-secondary">({t('team.member.youSuffix')})</span>}
        </span>
        {member.email && <span className="truncate text-xs text-ink-secondary">{member.email}</span>}
        <span>
          <StatusBadge tone={memberRoleTone(member.role)} label={memberRoleLabel(t, member.role)} />
        </span>
      </span>
      {canRemove && (
        <button
          type="button"
          aria-label={t('team.member.remove')}
          disabled={removing}
          onClick={() => !removing && onRemove(member)}
          className="flex h-10 w-10 shrink-0 items-center justify-center rounded-full text-danger hover:bg-danger-tint focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary disabled:opacity-40"
        >
          <Icon name="trash" size={18} />
        </button>
      )}
    </div>
  );
}
