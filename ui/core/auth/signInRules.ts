// Field rules of the sign-in, registration and password-reset forms. Each check returns the
// translation key of its message; the first failing check of a field is the one shown.

const EMAIL =
  /^(?!\.)(?!.*\.\.)[A-Za-z0-9_'+\-.]*[A-Za-z0-9_+-]@(?:[A-Za-z0-9][A-Za-z0-9-]*\.)+[A-Za-z]{2,}$/;

/** Whether a (trimmed) text is an e-mail address the service accepts. */
export function isEmailAddress(text: string): boolean {
  return EMAIL.test(text);
}

export const PASSWORD_MIN_LENGTH = 8;

export type FieldMessage = { key: string; count?: number };
export type FormErrors<F extends string> = Partial<Record<F, FieldMessage>>;

export interface LoginValues {
  email: string;
  password: string;
}
export interface RegisterValues extends LoginValues {
  name: string;
}
export interface ForgotValues {
  email: string;
}

function emailError(raw: string): FieldMessage | undefined {
  const email = raw.trim();
  if (!email) return { key: 'auth.errors.emailRequired' };
  if (!isEmailAddress(email)) return { key: 'auth.errors.emailInvalid' };
  return undefined;
}

function withoutEmpty<F extends string>(errors: Record<F, FieldMessage | undefined>): FormErrors<F> {
  const out: FormErrors<F> = {};
  for (const [field, message] of Object.entries(errors) as Array<[F, FieldMessage | undefined]>) {
    if (message) out[field] = message;
  }
  return out;
}

// Passwords are taken as typed: a space may be part of one.
export function validateLogin(v: LoginValues): FormErrors<keyof LoginValues> {
  return withoutEmpty({
    email: emailError(v.email),
    password: v.password === '' ? { key: 'auth.errors.passwordRequired' } : undefined,
  });
}

export function validateRegister(v: RegisterValues): FormErrors<keyof RegisterValues> {
  return withoutEmpty({
    name: v.name.trim() === '' ? { key: 'auth.errors.nameRequired' } : undefined,
    email: emailError(v.email),
    password:
      v.password.length < PASSWORD_MIN_LENGTH ? { key: 'auth.errors.passwordMin', count: PASSWORD_MIN_LENGTH } : undefined,
  });
}

export function validateForgot(v: ForgotValues): FormErrors<keyof ForgotValues> {
  return withoutEmpty({ email: emailError(v.email) });
}
