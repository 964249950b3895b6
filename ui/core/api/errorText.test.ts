import { AxiosError, AxiosHeaders, type AxiosResponse } from 'axios';
import { describe, expect, it } from 'vitest';
import { ApiResponseError } from './envelope';
import { errorText, fieldErrorsOf, refusalText, signInErrorText } from './errorText';

const noAnswer = new AxiosError('Network Error', 'ERR_NETWORK');
const timedOut = new AxiosError('timeout of 15000ms exceeded', 'ECONNABORTED');

/** A non-2xx answer as the HTTP client reports it, with the body the service sent. */
function answered(status: number, data: unknown): AxiosError {
  const config = { headers: new AxiosHeaders() };
  const response = { status, statusText: '', headers: {}, config, data } as AxiosResponse;
  return new AxiosError(`Request failed with status code ${status}`, 'ERR_BAD_REQUEST', config, null, response);
}

describe('error text', () => {
  it.each<[string, unknown, string, string, string]>([
    // case, error, errorText, signInErrorText, refusalText
    ['first message of the first field', new ApiResponseError('Invalid', { email: ['Taken', 'Bad'], name: ['Empty'] }), 'Taken', 'Taken', 'Invalid'],
    ['an empty first list falls back to the message', new ApiResponseError('Invalid', { email: [], name: ['Empty'] }), 'Invalid', 'Invalid', 'Invalid'],
    ['empty errors fall back to the message', new ApiResponseError('Invalid', {}), 'Invalid', 'Invalid', 'Invalid'],
    ['a refusal without a message gives the fallback', new ApiResponseError(''), 'FB', 'FB', 'FB'],
    ['a transport error gives its message', answered(422, null), 'Request failed with status code 422', 'Request failed with status code 422', 'FB'],
    ['no connection gives the translated text on sign-in', noAnswer, 'Network Error', 'NC', 'FB'],
    ['a time-out gives the translated text on sign-in', timedOut, 'timeout of 15000ms exceeded', 'NC', 'FB'],
    ['a plain error gives its message, except on sign-in', new Error('boom'), 'boom', 'FB', 'FB'],
    ['an error without a message', new Error(''), 'FB', 'FB', 'FB'],
    ['a thrown text', 'oops', 'FB', 'FB', 'FB'],
    ['nothing at all', undefined, 'FB', 'FB', 'FB'],
    [
      'a 422 envelope gives its first field message',
      answered(422, { success: false, message: 'The given data was invalid.', errors: { email: ['The email has already been taken.'] } }),
      'The email has already been taken.',
      'The email has already been taken.',
      'FB',
    ],
    [
      'a 401 envelope without field errors gives its message',
      answered(401, { success: false, message: 'These credentials do not match our records.', data: null }),
      'These credentials do not match our records.',
      'These credentials do not match our records.',
      'FB',
    ],
    ['a 4xx envelope with an empty message gives the status line', answered(403, { success: false, message: '' }), 'Request failed with status code 403', 'Request failed with status code 403', 'FB'],
    ['a 4xx body that is not an envelope gives the status line', answered(502, '<html>bad gateway</html>'), 'Request failed with status code 502', 'Request failed with status code 502', 'FB'],
    ['a 4xx body with errors of the wrong shape gives its message', answered(422, { message: 'Invalid', errors: ['x'] }), 'Invalid', 'Invalid', 'FB'],
  ])('%s', (_case, error, expected, signIn, refusal) => {
    expect(errorText(error, 'FB')).toBe(expected);
    expect(signInErrorText(error, 'FB', 'NC')).toBe(signIn);
    expect(refusalText(error, 'FB')).toBe(refusal);
  });
});

describe('fieldErrorsOf', () => {
  it.each<[string, unknown, unknown]>([
    ['a refusal inside a 2xx answer', new ApiResponseError('Invalid', { name: ['Empty'] }), { name: ['Empty'] }],
    ['a 422 answer', answered(422, { success: false, message: 'Invalid', errors: { email: ['Taken'] } }), { email: ['Taken'] }],
    ['a 401 answer without errors', answered(401, { success: false, message: 'No' }), undefined],
    ['a transport error without an answer', noAnswer, undefined],
    ['a plain error', new Error('x'), undefined],
  ])('%s', (_case, error, expected) => {
    expect(fieldErrorsOf(error)).toEqual(expected);
  });
});
