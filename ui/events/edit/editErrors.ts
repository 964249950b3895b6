import { ApiResponseError, isTransportError } from '../../core/api';
import { isRecord } from '../../core/guards';

export type EventGoneReason = 'deleted' | 'archived';

/**
 * Whether a failed change failed because the event itself is gone: deleted (404) or archived
 * elsewhere (409 event_archived) while this screen was open.
 */
export function eventGoneReason(error: unknown): EventGoneReason | null {
  if (error instanceof ApiResponseError) return null;
  if (!isTransportError(error) || !error.response) return null;
  const body: unknown = error.response.data;
  if (error.response.status === 409 && isRecord(body) && body.code === 'event_archived') return 'archived';
  if (error.response.status === 404) return 'deleted';
  return null;
}
