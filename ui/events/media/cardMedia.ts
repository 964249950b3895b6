import { ApiResponseError, isTransportError } from '../../core/api';
import { isRecord } from '../../core/guards';
import { uploadFailureOf } from '../../core/upload';
import type { CardMedia } from '../events.records';

/** The service's order: by sort_order, absent counting as 0; equal orders keep the service's sequence. */
export function sortCardMedia(items: readonly CardMedia[]): CardMedia[] {
  return items
    .map((item, index) => ({ item, index }))
    .sort((a, b) => (a.item.sort_order ?? 0) - (b.item.sort_order ?? 0) || a.index - b.index)
    .map(({ item }) => item);
}

/** A photo when its type says image, or says nothing; a film otherwise. */
export const isImageMedia = (item: Pick<CardMedia, 'mime_type'>): boolean => !item.mime_type || item.mime_type.startsWith('image/');

/** The ids in their new order after moving one item a step up (-1) or down (+1); null when it cannot move. */
export function movedIds(items: readonly CardMedia[], index: number, step: -1 | 1): (string | number)[] | null {
  const target = index + step;
  if (index < 0 || index >= items.length || target < 0 || target >= items.length) return null;
  const ids = items.map((item) => item.id);
  [ids[index], ids[target]] = [ids[target]!, ids[index]!];
  return ids;
}

const LIMIT_BYTES = { image: 10 * 1024 * 1024, video: 100 * 1024 * 1024 } as const;

/** Whether a picked file of this kind is over what the service takes; checked before sending it. */
export const isOverLimit = (file: Blob, kind: 'image' | 'video') => file.size > LIMIT_BYTES[kind];

/**
 * The file as it is uploaded: its own name, else the last part of its path, else "cover.mp4" or
 * "cover.jpg"; its own type, else "video/mp4" or "image/jpeg".
 */
export function uploadDescriptor(file: File, video: boolean): File {
  const name = file.name.split('/').pop() || (video ? 'cover.mp4' : 'cover.jpg');
  const type = file.type || (video ? 'video/mp4' : 'image/jpeg');
  return name === file.name && type === file.type ? file : new File([file], name, { type });
}

function stringsOf(errors: unknown): string[] {
  if (!isRecord(errors)) return [];
  return Object.values(errors).flatMap((list) => (Array.isArray(list) ? list.filter((s): s is string => typeof s === 'string' && s !== '') : []));
}

/** The message and field texts of a failure, from a refusal envelope or a failed answer's JSON body. */
export function parseApiError(error: unknown): { message: string; fieldTexts: string[] } {
  if (error instanceof ApiResponseError) return { message: error.message, fieldTexts: stringsOf(error.errors) };
  if (isTransportError(error) && isRecord(error.response?.data)) {
    const body = error.response.data;
    return { message: typeof body.message === 'string' && body.message !== '' ? body.message : error.message, fieldTexts: stringsOf(body.errors) };
  }
  return { message: error instanceof Error ? error.message : '', fieldTexts: [] };
}

/** The field texts when there are any, else the message; duplicates removed, one per line. */
export function getApiErrorText(error: unknown): string {
  const { message, fieldTexts } = parseApiError(error);
  const lines = fieldTexts.length > 0 ? fieldTexts : message !== '' ? [message] : [];
  return [...new Set(lines)].join('\n');
}

/**
 * What the upload alert says: nothing for a cancelled upload; the connection text when no answer
 * came; else the service's words, or the reason its status gives when it sent none.
 */
export function uploadAlertText(error: unknown, t: (key: string) => string): string | null {
  const failure = uploadFailureOf(error);
  if (failure === 'cancelled') return null;
  if (failure === 'network') return t('eventMedia.network');
  const serviceWords = isTransportError(error) && !isRecord(error.response?.data) ? '' : getApiErrorText(error);
  if (serviceWords !== '') return serviceWords;
  if (failure === 'tooLarge') return t('eventMedia.tooLarge');
  if (failure === 'wrongType') return t('eventMedia.wrongType');
  return t('eventMedia.errorBody');
}
