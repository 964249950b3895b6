export { teamApi } from './team.api';
export { teamKeys } from './team.keys';
export { type TeamMember, type TeamRole } from './team.records';
export { useCurrentUserId, useInviteTeamMember, useMyPermissions, useRemoveTeamMember, useTeamMembers, useTeamRoles } from './team.queries';
