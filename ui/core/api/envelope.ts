/** The service's answer envelope and the rules by which the API helpers unwrap it. */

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

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

function fieldErrors(value: unknown): FieldErrors | undefined {
  return isRecord(value) ? (value as FieldErrors) : undefined;
}

/**
 * Turns an answer body into what the caller gets: the payload, a paged record
 * (`data`, `meta`, `links`), or the body itself when it is not an envelope.
 */
export function unwrapEnvelope(body: unknown): unknown {
  if (body === undefined || body === null) throw new ApiResponseError(EMPTY_RESPONSE_MESSAGE);
  // Arrays are returned whole like any other non-envelope body.
  if (typeof body !== 'object' || Array.isArray(body)) return body;
  const record = body as Record<string, unknown>;
  if (typeof record.success === 'boolean') {
    if (!record.success) {
      const message = typeof record.message === 'string' ? record.message : '';
      throw new ApiResponseError(message, fieldErrors(record.errors));
    }
    if (record.meta !== undefined || record.links !== undefined) {
      return { data: record.data, meta: record.meta, links: record.links };
    }
    return record.data;
  }
  if ('meta' in record || 'links' in record) return record;
  if ('data' in record) return record.data;
  return record;
}
