import type { StatusTone } from '../../core/components';
import { isRecord } from '../../core/guards';
import type { ConnectionPayload } from '../payments.api';
import type { ConnectionField, ProfileMethod } from '../payments.records';

type Localized = string | Record<string, string> | null | undefined;

function pick(text: Localized, language: string, fallbacks: readonly string[]): string | undefined {
  if (typeof text === 'string') return text;
  if (!isRecord(text)) return undefined;
  for (const code of [language || 'ru', ...fallbacks]) {
    const value = text[code];
    if (typeof value === 'string' && value !== '') return value;
  }
  return undefined;
}

/** The method's title in the UI language, else Russian, else its name. */
export function methodTitle(method: Pick<ProfileMethod, 'title' | 'name'>, language: string): string {
  return pick(method.title, language, ['ru']) ?? method.name;
}

/** The description in the UI language, else Russian, else English, else none. */
export function methodDescription(method: Pick<ProfileMethod, 'description'>, language: string): string | undefined {
  return pick(method.description, language, ['ru', 'en']);
}

export type MethodState = 'available' | 'active' | 'inactive';

export function methodState(method: Pick<ProfileMethod, 'is_connected' | 'connection'>): MethodState {
  if (!method.is_connected) return 'available';
  return method.connection?.is_active ? 'active' : 'inactive';
}

/** The badge of a connected method; none for one not connected. */
export function methodBadge(state: MethodState): { key: string; tone: StatusTone } | undefined {
  if (state === 'active') return { key: 'paymentProfiles.methods.active', tone: 'success' };
  if (state === 'inactive') return { key: 'paymentProfiles.methods.inactive', tone: 'neutral' };
  return undefined;
}

/** The switch's first position: the connection's own, on for a method not yet connected. */
export const initialActive = (method: Pick<ProfileMethod, 'connection'>): boolean => method.connection?.is_active ?? true;

/**
 * Required fields left blank, each with the key of its message. A connected method already holds
 * its settings, which are never shown back: a field left untouched keeps its stored value, so only
 * a field typed into and left blank is refused there.
 */
export function connectionFieldErrors(fields: readonly ConnectionField[], values: Record<string, string>, connected = false): Record<string, string> {
  const errors: Record<string, string> = {};
  for (const field of fields) {
    const value = values[field.key] ?? '';
    const untouched = connected && value === '';
    if (field.required && !untouched && value.trim() === '') errors[field.key] = 'paymentProfiles.methods.fieldRequired';
  }
  return errors;
}

export type ConnectionRequest = { kind: 'connect' | 'update'; payload: ConnectionPayload };

/**
 * What the main button sends. Stored settings are never shown back, so a connected method whose
 * fields were all left empty changes only its switch and keeps its settings. Values go untrimmed:
 * a secret may end in a blank.
 */
export function connectionRequest(method: Pick<ProfileMethod, 'is_connected'>, values: Record<string, string>, isActive: boolean): ConnectionRequest {
  const typed = Object.entries(values).filter(([, value]) => value !== '');
  const allEmpty = typed.every(([, value]) => value.trim() === '');
  if (method.is_connected && allEmpty) return { kind: 'update', payload: { is_active: isActive } };
  return {
    kind: method.is_connected ? 'update' : 'connect',
    payload: { connection_data: Object.fromEntries(typed), is_active: isActive },
  };
}

/** The help text of a field without its markup. */
export function helpText(help: string | null | undefined): string | undefined {
  if (!help) return undefined;
  const plain = help.replace(/<[^>]*>/g, '').trim();
  return plain === '' ? undefined : plain;
}
