import { fieldErrorsOf } from '../../core/api';

/** The first message per field of a refusal, as the service named the fields. */
export function serviceFieldErrors(error: unknown): Record<string, string> {
  const out: Record<string, string> = {};
  for (const [field, messages] of Object.entries(fieldErrorsOf(error) ?? {})) {
    const first: unknown = Array.isArray(messages) ? messages[0] : undefined;
    if (typeof first === 'string' && first !== '') out[field] = first;
  }
  return out;
}
