import axios from 'axios';
import * as z from 'zod/mini';
import { apiClient, ApiResponseError, fieldErrorsIn } from '../api';
import { isRecord } from '../guards';

export interface UploadOptions {
  /** Called as the bytes go out, with the share sent so far (0 to 1). */
  onProgress?: (fraction: number) => void;
  /** Aborting it cancels the upload; the promise then rejects with a cancellation. */
  signal?: AbortSignal;
}

export const UPLOAD_FAILED_MESSAGE = 'Upload failed';

/**
 * A film of a hundred megabytes takes longer than the client's usual time limit on a slow line;
 * the progress bar and the cancel button stand in for it, with a far limit for a stalled line.
 */
export const UPLOAD_TIMEOUT_MS = 15 * 60_000;

/**
 * Uploads read the raw body, but a refusal inside a 2xx answer is still a refusal: the service
 * sometimes answers `success: false` with status 200, and that must not pass as an upload.
 */
export function rejectRefusal(body: unknown): void {
  if (isRecord(body) && body.success === false) {
    const message = typeof body.message === 'string' && body.message !== '' ? body.message : UPLOAD_FAILED_MESSAGE;
    throw new ApiResponseError(message, fieldErrorsIn(body.errors));
  }
}

/** Sends one file as the multipart part `field` and answers the raw body of a 2xx answer that is no refusal. */
export async function postFile(path: string, field: string, file: File, options: UploadOptions = {}): Promise<unknown> {
  const form = new FormData();
  form.append(field, file, file.name);
  const { data: body } = await apiClient.post<unknown>(path, form, {
    // The boundary is the browser's to choose.
    headers: { 'Content-Type': 'multipart/form-data' },
    timeout: UPLOAD_TIMEOUT_MS,
    signal: options.signal,
    onUploadProgress: options.onProgress
      ? (event) => {
          const total = event.total ?? file.size;
          if (total > 0) options.onProgress?.(Math.min(1, event.loaded / total));
        }
      : undefined,
  });
  rejectRefusal(body);
  return body;
}

const uploadedImageSchema = z.looseObject({ file: z.looseObject({ url: z.string().check(z.minLength(1)) }) });

/**
 * A picture for a block document (event descriptions, payment instructions); answers its
 * address, which the service gives at the top of the body, not inside the envelope's data.
 */
export async function uploadDocumentImage(file: File, options: UploadOptions = {}): Promise<string> {
  const body = await postFile('/events/upload-description-image', 'image', file, options);
  const parsed = uploadedImageSchema.safeParse(body);
  if (!parsed.success) throw new Error(UPLOAD_FAILED_MESSAGE);
  return parsed.data.file.url;
}

export const isUploadCancelled = (error: unknown): boolean => axios.isCancel(error) || (error instanceof DOMException && error.name === 'AbortError');
