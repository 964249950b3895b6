import { describe, expect, it } from 'vitest';
import type { ConnectionField } from '../payments.records';
import { connectionFieldErrors, connectionRequest, helpText, initialActive, methodBadge, methodDescription, methodState, methodTitle } from './methodRules';

describe('method state', () => {
  it.each([
    ['not connected', { is_connected: false, connection: null }, 'available', undefined, true],
    ['connected and on', { is_connected: true, connection: { is_active: true } }, 'active', 'success', true],
    ['connected and off', { is_connected: true, connection: { is_active: false } }, 'inactive', 'neutral', false],
    ['connected without a connection record', { is_connected: true, connection: null }, 'inactive', 'neutral', true],
  ] as const)('%s', (_case, method, state, tone, switchOn) => {
    expect(methodState(method)).toBe(state);
    expect(methodBadge(methodState(method))?.tone).toBe(tone);
    expect(initialActive(method)).toBe(switchOn);
  });
});

describe('localised texts', () => {
  const method = { name: 'card_gateway', title: { ru: 'Карты', en: 'Cards' }, description: { en: 'Visa and Mastercard' } };
  it.each([
    ['the UI language', 'en', 'Cards', 'Visa and Mastercard'],
    ['Russian when the language has none, English description last', 'sr', 'Карты', 'Visa and Mastercard'],
    ['Russian for an empty language', '', 'Карты', 'Visa and Mastercard'],
  ])('%s', (_case, language, title, description) => {
    expect(methodTitle(method, language)).toBe(title);
    expect(methodDescription(method, language)).toBe(description);
  });

  it('a plain string is used as is; the name is the last fallback; no description is none', () => {
    expect(methodTitle({ name: 'cash', title: 'Cash' }, 'sr')).toBe('Cash');
    expect(methodTitle({ name: 'cash', title: { de: 'Bar' } }, 'sr')).toBe('cash');
    expect(methodDescription({ description: null }, 'en')).toBeUndefined();
  });
});

describe('connection request', () => {
  const fields: ConnectionField[] = [
    { key: 'merchant_id', label: 'Merchant ID', required: true },
    { key: 'api_secret', label: 'API secret', required: true, type: 'password' },
    { key: 'notify_email', label: 'E-mail', required: false, type: 'email' },
  ];

  it.each([
    ['nothing typed', {}, ['merchant_id', 'api_secret']],
    ['blanks only', { merchant_id: '  ', api_secret: 'x' }, ['merchant_id']],
    ['all required typed', { merchant_id: 'M', api_secret: 's' }, []],
  ])('required fields: %s', (_case, values, failing) => {
    expect(Object.keys(connectionFieldErrors(fields, values))).toEqual(failing);
  });

  it.each([
    ['untouched fields keep their stored values', {}, []],
    ['a required field typed as blanks is refused', { merchant_id: '  ' }, ['merchant_id']],
    ['a required field typed and emptied again counts as untouched', { merchant_id: '' }, []],
  ])('required fields of a connected method: %s', (_case, values, failing) => {
    expect(Object.keys(connectionFieldErrors(fields, values, true))).toEqual(failing);
  });

  it.each([
    ['connecting sends what was typed, untrimmed', false, { merchant_id: 'M-1', api_secret: ' s3cret ' }, true, {
      kind: 'connect',
      payload: { connection_data: { merchant_id: 'M-1', api_secret: ' s3cret ' }, is_active: true },
    }],
    ['connecting a method without fields sends empty settings', false, {}, false, { kind: 'connect', payload: { connection_data: {}, is_active: false } }],
    ['a connected method with nothing typed changes only its switch', true, {}, false, { kind: 'update', payload: { is_active: false } }],
    ['fields typed and emptied again count as untouched', true, { api_secret: '' }, true, { kind: 'update', payload: { is_active: true } }],
    ['a connected method sends only the typed fields', true, { api_secret: 'new', merchant_id: '' }, true, {
      kind: 'update',
      payload: { connection_data: { api_secret: 'new' }, is_active: true },
    }],
  ] as const)('%s', (_case, connected, values, active, request) => {
    expect(connectionRequest({ is_connected: connected }, values, active)).toEqual(request);
  });

  it('help text loses its markup', () => {
    expect(helpText('Shown in the <b>merchant portal</b>.')).toBe('Shown in the merchant portal.');
    expect(helpText('<br>')).toBeUndefined();
    expect(helpText(null)).toBeUndefined();
  });
});
