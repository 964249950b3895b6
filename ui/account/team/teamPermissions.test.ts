import { describe, expect, it } from 'vitest';
import {
  canRemoveMember,
  effectiveRole,
  filterMembers,
  inviteBody,
  memberInitials,
  memberRoleTone,
  rolePermissions,
  rolePills,
  teamControls,
  validateInvite,
} from './teamPermissions';

describe('which member controls a user sees', () => {
  // role of the card, is it the user's own card, can the user manage -> bin shown
  it.each<[string, string, boolean, boolean, boolean]>([
    ['a manager on another member', 'member', false, true, true],
    ['a manager on an admin', 'admin', false, true, true],
    ['a manager on their own card (leaving)', 'admin', true, true, true],
    ['a manager on the owner', 'owner', false, true, false],
    ['the owner on their own card', 'owner', true, true, false],
    ['a non-manager on another member', 'member', false, false, false],
    ['a non-manager on door staff', 'controller', false, false, false],
    ['a non-manager on their own card (leaving)', 'controller', true, false, true],
    ['a non-manager on the owner', 'owner', false, false, false],
  ])('%s', (_case, role, isSelf, canManage, bin) => {
    expect(canRemoveMember({ role }, isSelf, canManage)).toBe(bin);
  });

  it.each<[boolean, { invite: boolean; readOnlyHint: boolean }]>([
    [true, { invite: true, readOnlyHint: false }],
    [false, { invite: false, readOnlyHint: true }],
  ])('can_manage %s: invite and hint', (canManage, controls) => {
    expect(teamControls(canManage)).toEqual(controls);
  });

  it.each<[string | null, boolean]>([
    ['owner', true],
    ['admin', true],
    ['member', true],
    ['controller', false],
    ['unknown', false],
    [null, false],
  ])('role %s may moderate reviews: %s', (role, allowed) => {
    expect(rolePermissions(role)).toEqual({ moderateReviews: allowed, known: role !== null });
  });
});

describe('member cards', () => {
  it.each<[string, string | null, string | null, string]>([
    ['three words give the first two initials', 'ana maria petrović', 'a@x.rs', 'AM'],
    ['one word', 'Milica', null, 'M'],
    ['no name: the e-mail', '  ', 'nikola@x.rs', 'N'],
    ['neither', null, null, '??'],
    ['letters beyond ASCII', 'Đorđe Ćirić', null, 'ĐĆ'],
  ])('%s', (_case, name, email, initials) => {
    expect(memberInitials(name, email)).toBe(initials);
  });

  it.each<[string, string]>([
    ['owner', 'success'],
    ['admin', 'success'],
    ['member', 'neutral'],
    ['controller', 'warning'],
    ['guest', 'neutral'],
  ])('%s has the %s tone', (role, tone) => expect(memberRoleTone(role)).toBe(tone));
});

const members = [
  { user_id: 1, name: 'Demo Organizer', email: 'demo@zentia.test', role: 'owner' },
  { user_id: 2, name: 'Milica', email: 'milica@zentia.test', role: 'admin' },
  { user_id: 3, name: 'Ana', email: 'member@zentia.test', role: 'member' },
  { user_id: 4, name: null, email: 'Door2@zentia.test', role: 'member' },
];

describe('the members list filters', () => {
  it.each<[string, 'all' | 'owner' | 'admin' | 'member' | 'controller', string, number[]]>([
    ['all', 'all', '', [1, 2, 3, 4]],
    ['one role', 'member', '', [3, 4]],
    ['search in names', 'all', 'MILI', [2]],
    ['search in e-mails, any case', 'all', 'door2', [4]],
    ['role and search together', 'admin', 'ana', []],
    ['a role nobody has', 'controller', '', []],
  ])('%s', (_case, role, search, ids) => {
    expect(filterMembers(members, role, search).map((m) => m.user_id)).toEqual(ids);
  });

  it.each<[string, 'all' | 'controller', string[]]>([
    ['roles nobody has are left out', 'all', ['all:4', 'owner:1', 'admin:1', 'member:2']],
    ['a selected role stays even when empty', 'controller', ['all:4', 'owner:1', 'admin:1', 'member:2', 'controller:0']],
  ])('pills: %s', (_case, selected, pills) => {
    expect(rolePills(members, selected).map((p) => `${p.id}:${p.count}`)).toEqual(pills);
  });
});

describe('the invite form', () => {
  const roles = [
    { value: 'admin', assignable: false },
    { value: 'member', assignable: true },
    { value: 'controller', assignable: true },
  ];
  it.each<[string, string | null, typeof roles | undefined, string | null]>([
    ['the chosen role stays while assignable', 'controller', roles, 'controller'],
    ['a role that is not assignable gives way to the first that is', 'admin', roles, 'member'],
    ['nothing assignable: no role', 'member', roles.map((r) => ({ ...r, assignable: false })), null],
    ['roles not loaded: the choice stays', 'member', undefined, 'member'],
  ])('%s', (_case, chosen, list, role) => {
    expect(effectiveRole(chosen, list)).toBe(role);
  });

  it.each<[string, string, string, object]>([
    ['valid', ' a.b@example.com ', 'Ana', {}],
    ['no e-mail', '  ', '', { email: 'required' }],
    ['no domain dot', 'a@example', '', { email: 'invalid' }],
    ['two dots', 'a..b@example.com', '', { email: 'invalid' }],
    ['a leading dot', '.a@example.com', '', { email: 'invalid' }],
    ['a name too long', 'a@example.com', 'x'.repeat(256), { name: 'max' }],
  ])('%s', (_case, email, name, problems) => {
    expect(validateInvite(email, name)).toEqual(problems);
  });

  it.each<[string, string, object]>([
    ['a blank name sends no name at all', '   ', { email: 'a@example.com', role: 'member' }],
    ['a name is trimmed', ' Ana ', { email: 'a@example.com', role: 'member', name: 'Ana' }],
  ])('%s', (_case, name, body) => {
    expect(inviteBody(' a@example.com ', 'member', name)).toEqual(body);
  });
});
