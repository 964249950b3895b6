export type ProviderFailureReason = 'unavailable' | 'failed' | 'playServices';

/** A provider sign-in that could not run or did not finish; a cancel is not an error (null). */
abstract class ProviderSignInError extends Error {
  readonly reason: ProviderFailureReason;
  readonly code: string | undefined;
  constructor(reason: ProviderFailureReason, message: string, code?: string) {
    super(message);
    this.reason = reason;
    this.code = code;
    Object.setPrototypeOf(this, new.target.prototype);
  }
}

export class GoogleSignInError extends ProviderSignInError {
  override readonly name = 'GoogleSignInError';
}

export class AppleSignInError extends ProviderSignInError {
  override readonly name = 'AppleSignInError';
  constructor(reason: 'unavailable' | 'failed', message: string, code?: string) {
    super(reason, message, code);
  }
}

export type AnyProviderError = GoogleSignInError | AppleSignInError;

export function isProviderError(error: unknown): error is AnyProviderError {
  return error instanceof GoogleSignInError || error instanceof AppleSignInError;
}

/** What a provider handed back. */
export interface ProviderResult {
  idToken: string;
  name: string | null;
  authorizationCode?: string | null;
}

/** A fresh state value: 16 random bytes as 32 lower-case hexadecimal digits. */
export function randomState(): string {
  const bytes = new Uint8Array(16);
  crypto.getRandomValues(bytes);
  return Array.from(bytes, (b) => b.toString(16).padStart(2, '0')).join('');
}

/** A non-blank text trimmed, else null. */
export function nonBlank(value: string | null | undefined): string | null {
  const v = value?.trim();
  return v ? v : null;
}
