import type { User } from '../../core/auth';

export const REASON_MAX = 1000;

export type DeletionPageState = 'request' | 'scheduled';

/** Scheduled while the user record says a deletion was requested; the request form otherwise. */
export function deletionPageState(user: Pick<User, 'deletion_requested_at'> | null | undefined): DeletionPageState {
  return user?.deletion_requested_at ? 'scheduled' : 'request';
}

export interface DeletionForm {
  reason: string;
  password: string;
}

export type DeletionField = keyof DeletionForm;

/** The form's problems as translation keys with their values. */
export function deletionProblems(form: DeletionForm, passwordSet: boolean): Partial<Record<DeletionField, 'reasonMax' | 'passwordRequired'>> {
  const out: Partial<Record<DeletionField, 'reasonMax' | 'passwordRequired'>> = {};
  if (form.reason.length > REASON_MAX) out.reason = 'reasonMax';
  if (passwordSet && form.password === '') out.password = 'passwordRequired';
  return out;
}

/** The request body: a blank reason and a password of an account without one are left out. */
export function deletionRequestBody(form: DeletionForm, passwordSet: boolean): { reason?: string; password?: string } {
  const reason = form.reason.trim();
  return { ...(reason ? { reason } : {}), ...(passwordSet ? { password: form.password } : {}) };
}
