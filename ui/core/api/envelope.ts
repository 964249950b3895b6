/** The service's answer envelope and the rules by which the API helpers unwrap it. */
import { isRecord } from '../guards';

export type FieldErrors = Record<string, string[]>;

/** A refusal inside a successful answer, or an empty answer. */
export class ApiResponseError extends Error {
  override readonly name = 'ApiResponseError';
  readonly errors: FieldErrors | undefined;

  constructor(message: string, errors?: FieldErrors) {
    super(message);
    this.errors = errors;
    Object.setPrototypeOf(this, new.target.prototype);
  }
}

export const EMPTY_RESPONSE_MESSAGE = 'Empty response from server';

/**
 * The field messages of a refusal's `errors`: each field's texts, a lone text taken as a list of
 * one; anything else in it is dropped. Undefined when `errors` is not an object.
 */
export function fieldErrorsIn(value: unknown): FieldErrors | undefined {
  if (!isRecord(value)) return undefined;
  const errors: FieldErrors = {};
  for (const [field, messages] of Object.entries(value)) {
    if (typeof messages === 'string') errors[field] = [messages];
    else if (Array.isArray(messages)) errors[field] = messages.filter((m): m is string => typeof m === 'string');
  }
  return errors;
}

/**
 * Turns an answer body into what the caller gets: the payload, a paged record
 * (`data`, `meta`, `links`), or the body itself when it is not an envelope.
 */
export function unwrapEnvelope(body: unknown): unknown {
  if (body === undefined || body === null) throw new ApiResponseError(EMPTY_RESPONSE_MESSAGE);
  // Arrays are returned whole like any other non-envelope body.
  if (!isRecord(body)) return body;
  if (typeof body.success === 'boolean') {
    if (!body.success) {
      const message = typeof body.message === 'string' ? body.message : '';
      throw new ApiResponseError(message, fieldErrorsIn(body.errors));
    }
    if (body.meta !== undefined || body.links !== undefined) {
      return { data: body.data, meta: body.meta, links: body.links };
    }
    return body.data;
  }
  if ('meta' in body || 'links' in body) return body;
  if ('data' in body) return body.data;
  return body;
}
