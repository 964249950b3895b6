import { apiDelete, apiGet, apiPost, segment } from '../../core/api';
import { inviteAnswerSchema, teamMembersSchema, teamRolesSchema, type TeamInvite, type TeamMembers, type TeamRole } from './team.records';

export const teamApi = {
  async members(): Promise<TeamMembers> {
    return teamMembersSchema.parse(await apiGet('/team/members'));
  },
  async roles(): Promise<TeamRole[]> {
    return teamRolesSchema.parse(await apiGet('/team/roles')).roles;
  },
  async invite(invite: TeamInvite): Promise<{ createdUser: boolean }> {
    const answer = inviteAnswerSchema.parse(await apiPost('/team/members', invite));
    return { createdUser: answer.created_user === true };
  },
  async removeMember(userId: number): Promise<void> {
    await apiDelete(`/team/members/${segment(String(userId))}`);
  },
};
