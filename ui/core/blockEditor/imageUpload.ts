import { errorText } from '../api';
import { sniffFile, uploadFailureOf } from '../upload';

/** The largest picture a document takes (10 MiB), checked before anything is sent. */
export const MAX_DOCUMENT_IMAGE_BYTES = 10_485_760;

/** The picked file's type: its own, else "image/" and its name's extension, else JPEG. */
export function pickedImageType(file: { type: string; name: string }): string {
  if (file.type) return file.type;
  const extension = /\.(\w+)$/.exec(file.name)?.[1];
  return extension ? `image/${extension.toLowerCase()}` : 'image/jpeg';
}

/** The name it is sent under: its own, else one made from the moment. */
export function imageUploadName(file: { name: string }, prefix = 'image', now = Date.now()): string {
  return file.name || `${prefix}-${now}.jpg`;
}

export type ImageRefusal = 'tooLarge' | 'invalidType';

/**
 * Why a picked file cannot go into a document, or null when it can. The type it claims is
 * checked first, then its bytes: a text file renamed ".jpg" is no picture.
 */
export async function checkPickedImage(file: File): Promise<ImageRefusal | null> {
  if (file.size > MAX_DOCUMENT_IMAGE_BYTES) return 'tooLarge';
  if (!pickedImageType(file).startsWith('image/')) return 'invalidType';
  return (await sniffFile(file)) === 'image' ? null : 'invalidType';
}

/** The file as it is sent: with a name and a type even when the picker gave none. */
export function namedImageFile(file: File): File {
  if (file.name && file.type) return file;
  return new File([file], imageUploadName(file), { type: pickedImageType(file) });
}

/** The toast text of a failed picture upload; null for one the user cancelled. */
export function imageUploadErrorText(error: unknown, t: (key: string) => string): string | null {
  switch (uploadFailureOf(error)) {
    case 'cancelled':
      return null;
    case 'network':
      return t('blockEditor.image.networkError');
    case 'tooLarge':
      return errorText(error, t('blockEditor.image.tooLarge'));
    case 'wrongType':
      return errorText(error, t('blockEditor.image.invalidType'));
    default:
      // The client's own "Upload failed" is English whatever the language: the translated text serves better.
      return errorText(error, t('blockEditor.image.uploadError')).replace(/^Upload failed$/, t('blockEditor.image.uploadError'));
  }
}
