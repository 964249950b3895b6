import type { StatusTone } from '../../core/components';
import type { TeamMember } from './team.records';

/** The roles in the order of the filter pills, with their badge tones. */
export const TEAM_ROLES = ['owner', 'admin', 'member', 'controller'] as const;
export type TeamFilter = 'all' | (typeof TEAM_ROLES)[number];

const ROLE_TONES: Record<string, StatusTone> = { owner: 'success', admin: 'success', member: 'neutral', controller: 'warning' };

export function memberRoleTone(role: string): StatusTone {
  return ROLE_TONES[role] ?? 'neutral';
}

export function memberRoleLabel(t: (key: string, options?: { defaultValue: string }) => string, role: string): string {
  return t(`team.role.${role}`, { defaultValue: role });
}

/** Up to two letters for the avatar: from the name's first two words, else the e-mail, else "??". */
export function memberInitials(name: string | null | undefined, email: string | null | undefined): string {
  const words = (name ?? '').trim().split(/\s+/).filter(Boolean);
  if (words.length > 0) return words.slice(0, 2).map((w) => Array.from(w)[0]!.toUpperCase()).join('');
  const first = Array.from((email ?? '').trim())[0];
  return first ? first.toUpperCase() : '??';
}

/** The member controls a user sees, from the service's `can_manage` and the fixed rule that the owner stays. */
export interface TeamControls {
  invite: boolean;
  readOnlyHint: boolean;
}

export function teamControls(canManage: boolean): TeamControls {
  return { invite: canManage, readOnlyHint: !canManage };
}

/**
 * Whether a member's card offers the bin: never on the owner's; on every other card for a
 * manager; otherwise only on one's own card (which means leaving).
 */
export function canRemoveMember(member: Pick<TeamMember, 'role'>, isSelf: boolean, canManage: boolean): boolean {
  if (member.role === 'owner') return false;
  return canManage || isSelf;
}

/** What the signed-in user's role lets them do outside the team screen; the service enforces the same. */
export interface RolePermissions {
  moderateReviews: boolean;
  /** Whether the role has been read yet; until then every right is withheld. */
  known: boolean;
}

/**
 * While the role is not known yet, moderation stays hidden rather than shown and refused; a
 * role this app does not know gets no rights.
 */
export function rolePermissions(role: string | null | undefined): RolePermissions {
  return { moderateReviews: role === 'owner' || role === 'admin' || role === 'member', known: typeof role === 'string' };
}

/** The members the list shows: the selected role (any for "All") and the search text in the name or e-mail. */
export function filterMembers(members: readonly TeamMember[], role: TeamFilter, search: string): TeamMember[] {
  const text = search.trim().toLowerCase();
  return members.filter(
    (m) =>
      (role === 'all' || m.role === role) &&
      (text === '' || (m.name ?? '').toLowerCase().includes(text) || (m.email ?? '').toLowerCase().includes(text)),
  );
}

/** The role pills: "All" always, a role when it is selected or someone has it; each with its count. */
export function rolePills(members: readonly TeamMember[], selected: TeamFilter): { id: TeamFilter; count: number }[] {
  const pills: { id: TeamFilter; count: number }[] = [{ id: 'all', count: members.length }];
  for (const role of TEAM_ROLES) {
    const count = members.filter((m) => m.role === role).length;
    if (count > 0 || role === selected) pills.push({ id: role, count });
  }
  return pills;
}

/** The invite form's role: kept while it is assignable, else the first assignable one, else none. */
export function effectiveRole(chosen: string | null, roles: readonly { value: string; assignable: boolean }[] | undefined): string | null {
  if (!roles) return chosen;
  const assignable = roles.filter((r) => r.assignable);
  if (chosen && assignable.some((r) => r.value === chosen)) return chosen;
  return assignable[0]?.value ?? null;
}

export const EMAIL_PATTERN = /^(?!\.)(?!.*\.\.)([A-Za-z0-9_'+\-.]*)[A-Za-z0-9_+-]@([A-Za-z0-9][A-Za-z0-9-]*\.)+[A-Za-z]{2,}$/;
export const MAX_MEMBER_NAME = 255;

export type InviteErrors = Partial<Record<'email' | 'name', string>>;

/** The form's problems as translation keys (with the name limit as `max`). */
export function validateInvite(email: string, name: string): { email?: 'required' | 'invalid'; name?: 'max' } {
  const mail = email.trim();
  const out: { email?: 'required' | 'invalid'; name?: 'max' } = {};
  if (mail === '') out.email = 'required';
  else if (!EMAIL_PATTERN.test(mail)) out.email = 'invalid';
  if (Array.from(name.trim()).length > MAX_MEMBER_NAME) out.name = 'max';
  return out;
}

/** The invitation body: trimmed, with no `name` member at all when it is blank. */
export function inviteBody(email: string, role: string, name: string): { email: string; role: string; name?: string } {
  const shown = name.trim();
  return shown ? { email: email.trim(), role, name: shown } : { email: email.trim(), role };
}
