import { useRef, type ReactElement } from 'react';
import { useTranslation } from 'react-i18next';
import { Icon } from '../components/Icon';
import { toast } from '../toast';
import { UploadProgress, useUpload, type UploadOptions } from '../upload';
import { getImageUrl, storedToPlain, storedToTyped, typedToStored } from './editorJsData';
import { checkPickedImage, imageUploadErrorText, namedImageFile } from './imageUpload';

/** Sends a picked picture and answers its address. */
export type ImageUploader = (file: File, options: UploadOptions) => Promise<string>;

export interface ImagePicker {
  /** Opens the file chooser; call it from a press. */
  pick: () => void;
  /** The hidden file input; render it once. */
  input: ReactElement;
  upload: ReturnType<typeof useUpload>;
}

/**
 * Picking a picture and sending it: checked first (size, claimed type, bytes), then uploaded
 * with progress and a way to cancel. Failures are toasts that say why; the document is changed
 * only by a landed upload.
 */
export function useImagePicker(uploadImage: ImageUploader | undefined, onUploaded: (url: string) => void): ImagePicker {
  const { t } = useTranslation();
  const input = useRef<HTMLInputElement>(null);
  const upload = useUpload();

  const send = async (file: File) => {
    if (!uploadImage) return;
    const refusal = await checkPickedImage(file);
    if (refusal) {
      toast.show({ type: 'error', text1: t(`blockEditor.image.${refusal}`) });
      return;
    }
    try {
      onUploaded(await upload.run(file, (options) => uploadImage(namedImageFile(file), options)));
    } catch (error) {
      const text = imageUploadErrorText(error, t);
      if (text) toast.show({ type: 'error', text1: text });
    }
  };

  return {
    pick: () => input.current?.click(),
    upload,
    input: (
      <input
        ref={input}
        type="file"
        accept="image/*"
        hidden
        data-testid="block-image-input"
        onChange={(event) => {
          const file = event.target.files?.[0];
          // Cleared so the same file can be picked again after a failure.
          event.target.value = '';
          if (file) void send(file);
        }}
      />
    ),
  };
}

const FIELD =
  'w-full rounded-xl border border-transparent bg-surface-secondary px-3 py-2 text-ink placeholder:text-ink-tertiary focus:border-primary focus:outline-none';

/** An image block: its picture (or a note that it has none), Replace when uploads are offered, and its caption. */
export function ImageBody({
  data,
  onData,
  uploadImage,
}: {
  data: Record<string, unknown>;
  onData: (change: Record<string, unknown> | ((data: Record<string, unknown>) => Record<string, unknown>)) => void;
  uploadImage?: ImageUploader;
}) {
  const { t } = useTranslation();
  const url = getImageUrl(data);
  const caption = storedToTyped(data.caption);
  // Replacing keeps the caption and the rest of the block; the picture is the new one alone.
  const replace = useImagePicker(uploadImage, (newUrl) => onData((current) => ({ ...current, file: { url: newUrl } })));
  const { uploading, progress } = replace.upload;
  return (
    <div className="flex flex-col gap-2">
      {url ? (
        <div className="aspect-video w-full overflow-hidden rounded-xl bg-surface-secondary">
          <img src={url} alt={storedToPlain(data.caption)} className="h-full w-full object-cover" />
        </div>
      ) : (
        <div className="flex aspect-video w-full flex-col items-center justify-center gap-2 rounded-xl bg-surface-secondary text-ink-secondary">
          <Icon name="alert-circle" size={22} />
          <span className="text-sm">{t('blockEditor.image.missingUrl')}</span>
        </div>
      )}
      {uploadImage && (
        <>
          {replace.input}
          {uploading ? (
            <UploadProgress label={t('blockEditor.image.uploading')} progress={progress} onCancel={replace.upload.cancel} />
          ) : (
            <button
              type="button"
              onClick={replace.pick}
              className="flex h-10 items-center justify-center gap-2 self-start rounded-xl border border-line px-4 text-sm font-semibold text-ink hover:bg-surface-secondary focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary"
            >
              <Icon name="edit-2" size={16} />
              {t('blockEditor.image.replace')}
            </button>
          )}
        </>
      )}
      <input
        className={`${FIELD} h-10 text-sm`}
        value={caption}
        placeholder={t('blockEditor.image.captionPlaceholder')}
        aria-label={t('blockEditor.image.captionPlaceholder')}
        onChange={(e) => onData({ ...data, caption: typedToStored(e.target.value) })}
      />
    </div>
  );
}
