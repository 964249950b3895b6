import { AxiosError } from 'axios';
import { describe, expect, it } from 'vitest';
import { ApiResponseError } from './envelope';
import { errorText, refusalText, signInErrorText } from './errorText';

const transport = new AxiosError('Request failed with status code 422', 'ERR_BAD_REQUEST');

describe('error text', () => {
  it.each<[string, unknown, string, string, string]>([
    // case, error, errorText, signInErrorText, refusalText
    ['first message of the first field', new ApiResponseError('Invalid', { email: ['Taken', 'Bad'], name: ['Empty'] }), 'Taken', 'Taken', 'Invalid'],
    ['an empty first list falls back to the message', new ApiResponseError('Invalid', { email: [], name: ['Empty'] }), 'Invalid', 'Invalid', 'Invalid'],
    ['empty errors fall back to the message', new ApiResponseError('Invalid', {}), 'Invalid', 'Invalid', 'Invalid'],
    ['a refusal without a message gives the fallback', new ApiResponseError(''), 'FB', 'FB', 'FB'],
    ['a transport error gives its message', transport, 'Request failed with status code 422', 'Request failed with status code 422', 'FB'],
    ['a plain error gives its message, except on sign-in', new Error('boom'), 'boom', 'FB', 'FB'],
    ['an error without a message', new Error(''), 'FB', 'FB', 'FB'],
    ['a thrown text', 'oops', 'FB', 'FB', 'FB'],
    ['nothing at all', undefined, 'FB', 'FB', 'FB'],
  ])('%s', (_case, error, expected, signIn, refusal) => {
    expect(errorText(error, 'FB')).toBe(expected);
    expect(signInErrorText(error, 'FB')).toBe(signIn);
    expect(refusalText(error, 'FB')).toBe(refusal);
  });
});
