import { useMutation, useQuery, useQueryClient } from '@tanstack/react-query';
import { useAuthStore } from '../../core/auth';
import { teamApi } from './team.api';
import { teamKeys } from './team.keys';
import type { TeamInvite } from './team.records';
import { rolePermissions, type RolePermissions } from './teamPermissions';

const SECOND = 1000;

export function useTeamMembers() {
  return useQuery({ queryKey: teamKeys.members(), queryFn: () => teamApi.members(), staleTime: 60 * SECOND });
}

export function useTeamRoles() {
  return useQuery({ queryKey: teamKeys.roles(), queryFn: () => teamApi.roles(), staleTime: 300 * SECOND });
}

export function useInviteTeamMember() {
  const client = useQueryClient();
  return useMutation({
    mutationFn: (invite: TeamInvite) => teamApi.invite(invite),
    onSuccess: () => client.invalidateQueries({ queryKey: teamKeys.members() }),
  });
}

export function useRemoveTeamMember() {
  const client = useQueryClient();
  return useMutation({
    mutationFn: (userId: number) => teamApi.removeMember(userId),
    onSuccess: () => client.invalidateQueries({ queryKey: teamKeys.members() }),
  });
}

/** The signed-in user's id from the session, as the members list numbers it; null when unknown. */
export function useCurrentUserId(): number | null {
  const id = useAuthStore((s) => s.user?.id);
  const n = typeof id === 'string' ? Number(id) : id;
  return typeof n === 'number' && Number.isInteger(n) ? n : null;
}

/** The signed-in user's rights, from their own row of the members list. */
export function useMyPermissions(): RolePermissions {
  const members = useTeamMembers();
  const self = useCurrentUserId();
  const role = members.data?.members.find((m) => m.user_id === self)?.role;
  return rolePermissions(role);
}
