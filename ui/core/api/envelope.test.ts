import { describe, expect, it } from 'vitest';
import { ApiResponseError, unwrapEnvelope } from './envelope';

describe('unwrapEnvelope', () => {
  const list = [{ id: 1 }];
  const meta = { current_page: 1, last_page: 2, total: 30 };

  it.each<[string, unknown, unknown]>([
    ['success with data, meta and no links', { success: true, data: list, meta }, { data: list, meta, links: undefined }],
    ['success with links only', { success: true, data: list, links: { next: null } }, { data: list, meta: undefined, links: { next: null } }],
    ['success with a scalar payload', { success: true, data: 5 }, 5],
    ['success with null payload', { success: true, data: null }, null],
    ['success alone', { success: true }, undefined],
    ['no success, a data key', { data: { id: 7 } }, { id: 7 }],
    ['no success, meta and a list under another key', { items: list, meta }, { items: list, meta }],
    ['no success, links key present but undefined-valued', { rows: list, links: undefined }, { rows: list, links: undefined }],
    ['success that is not a boolean', { success: 'yes', data: 1 }, 1],
    ['a bare list', list, list],
    ['a text body', 'ok', 'ok'],
    ['an empty text body', '', ''],
    ['a number body', 42, 42],
    ['a boolean body', false, false],
    ['an object that is not an envelope', { id: 3 }, { id: 3 }],
  ])('%s', (_case, body, expected) => {
    expect(unwrapEnvelope(body)).toEqual(expected);
  });

  it.each<[string, unknown, string, unknown]>([
    ['a null body', null, 'Empty response from server', undefined],
    ['a missing body', undefined, 'Empty response from server', undefined],
    ['a refusal with errors', { success: false, message: 'Invalid', errors: { email: ['Taken'] } }, 'Invalid', { email: ['Taken'] }],
    ['a refusal without a message', { success: false }, '', undefined],
    ['a refusal whose errors is not an object', { success: false, message: 'No', errors: 'bad' }, 'No', undefined],
    [
      'a refusal whose errors mix shapes: a lone text becomes a list, non-texts are dropped',
      { success: false, message: 'No', errors: { email: 'Taken', name: ['Short', 3, null], age: 12 } },
      'No',
      { email: ['Taken'], name: ['Short'] },
    ],
  ])('%s raises ApiResponseError', (_case, body, message, errors) => {
    let caught: unknown;
    try {
      unwrapEnvelope(body);
    } catch (e) {
      caught = e;
    }
    expect(caught).toBeInstanceOf(ApiResponseError);
    const error = caught as ApiResponseError;
    expect(error.name).toBe('ApiResponseError');
    expect(error.message).toBe(message);
    expect(error.errors).toEqual(errors);
  });
});
