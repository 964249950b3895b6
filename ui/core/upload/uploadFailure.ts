import { isTransportError, isUnanswered } from '../api';
import { isUploadCancelled } from './upload';

/** Why an upload did not land, as far as the screen needs to tell it. */
export type UploadFailure = 'cancelled' | 'tooLarge' | 'wrongType' | 'network' | 'refused';

/**
 * The reason of a failed upload: a cancellation by the user, no answer at all, or a refusal by
 * the service (too large and wrong type by their status, when its words are missing).
 */
export function uploadFailureOf(error: unknown): UploadFailure {
  if (isUploadCancelled(error)) return 'cancelled';
  if (isUnanswered(error)) return 'network';
  if (isTransportError(error)) {
    const status = error.response?.status;
    if (status === 413) return 'tooLarge';
    if (status === 415) return 'wrongType';
  }
  return 'refused';
}
