import { describe, expect, it } from 'vitest';
import { isEmailAddress, validateForgot, validateLogin, validateRegister } from './signInRules';

describe('e-mail rule', () => {
  it.each<[string, string, boolean]>([
    ['a plain address', 'ana@zentia.test', true],
    ['a dot inside the local part', 'ana.petrovic@zentia.test', true],
    ['plus, apostrophe, hyphen and underscore in the local part', "o'neil+tag_x-y@zentia.test", true],
    ['several labels', 'ana@mail.eu.zentia.test', true],
    ['hyphen inside a label', 'ana@my-host.co', true],
    ['digits in labels', 'a1@1host.io', true],
    ['upper case', 'ANA@ZENTIA.TEST', true],
    ['a one-letter last part', 'ana@zentia.t', false],
    ['a last part with a digit', 'ana@zentia.t1', false],
    ['beginning with a dot', '.ana@zentia.test', false],
    ['two dots in the local part', 'ana..p@zentia.test', false],
    ['two dots in the domain', 'ana@zentia..test', false],
    ['local part ending with a dot', 'ana.@zentia.test', false],
    ['local part ending with an apostrophe', "ana'@zentia.test", false],
    ['empty local part', '@zentia.test', false],
    ['no at-sign', 'ana.zentia.test', false],
    ['two at-signs', 'ana@b@zentia.test', false],
    ['no dot after the at-sign', 'ana@localhost', false],
    ['a label starting with a hyphen', 'ana@-host.test', false],
    ['a space inside', 'an a@zentia.test', false],
    ['a character outside the set', 'ana!@zentia.test', false],
    ['letters outside ASCII', 'ана@zentia.test', false],
    ['empty text', '', false],
  ])('%s: %s', (_case, text, ok) => {
    expect(isEmailAddress(text)).toBe(ok);
  });
});

describe('form rules', () => {
  it.each<[string, { email: string; password: string }, Record<string, string>]>([
    ['both empty', { email: '', password: '' }, { email: 'auth.errors.emailRequired', password: 'auth.errors.passwordRequired' }],
    ['blank e-mail counts as empty', { email: '   ', password: 'x' }, { email: 'auth.errors.emailRequired' }],
    ['invalid e-mail', { email: 'ana@zentia', password: 'x' }, { email: 'auth.errors.emailInvalid' }],
    ['e-mail with surrounding spaces is trimmed', { email: ' ana@zentia.test ', password: 'x' }, {}],
    ['a one-character password is enough to sign in', { email: 'ana@zentia.test', password: 'x' }, {}],
    ['a password of spaces is taken as typed', { email: 'ana@zentia.test', password: '  ' }, {}],
  ])('sign-in: %s', (_case, values, expected) => {
    expect(keys(validateLogin(values))).toEqual(expected);
  });

  it.each<[string, { name: string; email: string; password: string }, Record<string, string>]>([
    ['all empty', { name: '', email: '', password: '' }, { name: 'auth.errors.nameRequired', email: 'auth.errors.emailRequired', password: 'auth.errors.passwordMin' }],
    ['blank name', { name: '  ', email: 'a@b.cd', password: '12345678' }, { name: 'auth.errors.nameRequired' }],
    ['7-character password', { name: 'Ana', email: 'a@b.cd', password: '1234567' }, { password: 'auth.errors.passwordMin' }],
    ['8-character password', { name: 'Ana', email: 'a@b.cd', password: '12345678' }, {}],
    ['invalid e-mail', { name: 'Ana', email: 'a@b.c', password: '12345678' }, { email: 'auth.errors.emailInvalid' }],
  ])('registration: %s', (_case, values, expected) => {
    expect(keys(validateRegister(values))).toEqual(expected);
  });

  it('the minimum-length message carries the count 8', () => {
    expect(validateRegister({ name: 'A', email: 'a@b.cd', password: '1234567' }).password).toEqual({ key: 'auth.errors.passwordMin', count: 8 });
  });

  it.each<[string, string, Record<string, string>]>([
    ['empty', '', { email: 'auth.errors.emailRequired' }],
    ['invalid', 'a..b@c.de', { email: 'auth.errors.emailInvalid' }],
    ['valid', 'a.b@c.de', {}],
  ])('password reset: %s', (_case, email, expected) => {
    expect(keys(validateForgot({ email }))).toEqual(expected);
  });
});

function keys(errors: Record<string, { key: string } | undefined>): Record<string, string> {
  return Object.fromEntries(Object.entries(errors).map(([f, m]) => [f, m!.key]));
}
