import * as z from 'zod/mini';

export const teamMemberSchema = z.looseObject({
  user_id: z.number(),
  name: z.optional(z.nullable(z.string())),
  email: z.optional(z.nullable(z.string())),
  role: z.string(),
});
export type TeamMember = z.infer<typeof teamMemberSchema>;

export const teamMembersSchema = z.looseObject({ members: z.array(teamMemberSchema), can_manage: z.boolean() });
export type TeamMembers = z.infer<typeof teamMembersSchema>;

export const teamRoleSchema = z.looseObject({
  value: z.string(),
  label: z.optional(z.nullable(z.string())),
  description: z.optional(z.nullable(z.string())),
  assignable: z.boolean(),
});
export type TeamRole = z.infer<typeof teamRoleSchema>;

export const teamRolesSchema = z.looseObject({ roles: z.array(teamRoleSchema) });
export const inviteAnswerSchema = z.looseObject({ created_user: z.optional(z.boolean()) });

export interface TeamInvite {
  email: string;
  role: string;
  name?: string;
}
