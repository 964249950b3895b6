import { describe, expect, it } from 'vitest';
import { deletionPageState, deletionProblems, deletionRequestBody, REASON_MAX } from './deletionRules';

describe('deletionPageState', () => {
  it.each<[string, { deletion_requested_at?: string | null } | null | undefined, string]>([
    ['the user record has not answered yet', undefined, 'request'],
    ['no user', null, 'request'],
    ['nothing requested', { deletion_requested_at: null }, 'request'],
    ['the field absent', {}, 'request'],
    ['the empty text', { deletion_requested_at: '' }, 'request'],
    ['a deletion requested', { deletion_requested_at: '2026-12-01T10:00:00Z' }, 'scheduled'],
  ])('%s', (_case, user, expected) => {
    expect(deletionPageState(user)).toBe(expected);
  });
});

describe('deletionProblems', () => {
  it.each<[string, { reason: string; password: string }, boolean, object]>([
    ['empty form of an account without password', { reason: '', password: '' }, false, {}],
    ['a password account must confirm', { reason: '', password: '' }, true, { password: 'passwordRequired' }],
    ['a password account with its password', { reason: '', password: 'x' }, true, {}],
    ['a reason of exactly the maximum', { reason: 'a'.repeat(REASON_MAX), password: '' }, false, {}],
    ['a reason one past the maximum', { reason: 'a'.repeat(REASON_MAX + 1), password: '' }, false, { reason: 'reasonMax' }],
  ])('%s', (_case, form, passwordSet, expected) => {
    expect(deletionProblems(form, passwordSet)).toEqual(expected);
  });
});

describe('deletionRequestBody', () => {
  it.each<[string, { reason: string; password: string }, boolean, object]>([
    ['a reason of blanks only is not sent', { reason: '   ', password: '' }, false, {}],
    ['the reason is trimmed', { reason: '  moving on ', password: '' }, false, { reason: 'moving on' }],
    ['no password for an account without one, even when typed', { reason: '', password: 'typed' }, false, {}],
    ['the password as typed for an account with one', { reason: '', password: ' pw ' }, true, { password: ' pw ' }],
  ])('%s', (_case, form, passwordSet, expected) => {
    expect(deletionRequestBody(form, passwordSet)).toEqual(expected);
  });
});
