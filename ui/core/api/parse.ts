/** Reading an answer's payload with a schema: the one place an answer's shape is checked. */
import * as z from 'zod/mini';
import { isRecord } from '../guards';

/** An answer that arrived but whose payload is not what the schema says. */
export class MalformedAnswerError extends Error {
  override readonly name = 'MalformedAnswerError';

  constructor(what: string, detail: string) {
    super(`Malformed ${what} in the service's answer: ${detail}`);
    Object.setPrototypeOf(this, new.target.prototype);
  }
}

/** The `data` member of an answer body, without consulting `success`; undefined when absent. */
export function envelopeData(body: unknown): unknown {
  return isRecord(body) ? body.data : undefined;
}

/** `value` read with `schema`; a mismatch is a MalformedAnswerError naming `what` the caller asked for. */
export function parseAnswer<T>(schema: z.ZodMiniType<T>, value: unknown, what: string): T {
  const parsed = schema.safeParse(value);
  if (!parsed.success) throw new MalformedAnswerError(what, z.prettifyError(parsed.error));
  return parsed.data;
}

/** The `data` of an answer body read with `schema` (`success` is not consulted). */
export function parseData<T>(schema: z.ZodMiniType<T>, body: unknown, what: string): T {
  return parseAnswer(schema, envelopeData(body), what);
}
