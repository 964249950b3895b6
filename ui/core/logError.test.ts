import { describe, expect, it, vi } from 'vitest';
import { describeError, logError } from './logError';

class CodedError extends Error {
  constructor(
    message: string,
    readonly code: string,
    readonly reason: string,
  ) {
    super(message);
    this.name = 'CodedError';
  }
}

describe('describeError', () => {
  const circular: Record<string, unknown> = { a: 1 };
  circular.self = circular;
  it.each<[string, unknown, string]>([
    ['an Error', new TypeError('bad input'), 'TypeError: bad input'],
    ['an Error with code and reason', new CodedError('denied', 'E42', 'cancelled'), 'CodedError: denied (code E42, reason cancelled)'],
    ['an Error without a message', new RangeError(), 'RangeError'],
    ['a plain object with a message', { message: 'from the bridge', code: 7 }, 'from the bridge'],
    ['a plain object without one', { ok: false, code: 'x' }, '{"ok":false,"code":"x"}'],
    ['a circular object', circular, '[object Object]'],
    ['a text', 'just text', 'just text'],
    ['undefined', undefined, 'undefined'],
  ])('%s', (_case, error, text) => {
    expect(describeError(error)).toBe(text);
  });

  it('logs one line of text, never an object', () => {
    const spy = vi.spyOn(console, 'error').mockImplementation(() => {});
    logError('sign-in failed', { message: 'no browser' });
    expect(spy).toHaveBeenCalledWith('sign-in failed: no browser');
    spy.mockRestore();
  });
});
