import { lazy, Suspense, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { SectionState, SkeletonRow, Spinner, useConfirmDialog } from '../../core/components';
import { FullPage } from '../../core/layout';
import { toast } from '../../core/toast';
import { sniffFile, UploadProgress, useUpload } from '../../core/upload';
import { useCardVideoMutations } from '../events.mutations';
import { useEventCardVideos } from '../events.queries';
import type { CardMedia } from '../events.records';
import { isImageMedia, isOverLimit, movedIds, sortCardMedia, uploadAlertText, uploadDescriptor } from './cardMedia';
import { MediaIcon } from './MediaIcon';
import { MediaPreview } from './MediaPreview';

const CoverCropper = lazy(() => import('./CoverCropper'));

const ACCEPTED = 'image/jpeg,image/png,image/webp,image/gif,video/mp4,video/quicktime,video/webm';

const ROW_BUTTON =
  'flex h-9 w-9 items-center justify-center rounded-lg bg-surface text-ink-secondary hover:text-ink disabled:opacity-30 focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary';

/**
 * The event's card covers: vertical photos and films uploaded with progress (photos cropped to
 * 9:16 first, when wanted), put in order, looked at full screen and deleted.
 */
export function CardMediaScreen({ uuid }: { uuid: string }) {
  const { t } = useTranslation();
  const media = useEventCardVideos(uuid);
  const mutations = useCardVideoMutations(uuid);
  const upload = useUpload();
  const { confirm, dialog } = useConfirmDialog();
  const input = useRef<HTMLInputElement>(null);
  const [cropping, setCropping] = useState<File | null>(null);
  const [previewed, setPreviewed] = useState<CardMedia | null>(null);
  const items = media.data ? sortCardMedia(media.data) : null;
  const busy = upload.uploading || mutations.upload.isPending || mutations.reorder.isPending || mutations.remove.isPending;

  const alert = (message: string) =>
    confirm({ title: t('eventMedia.uploadFailed'), message, buttons: [{ text: t('eventMedia.ok'), style: 'default' }] });

  const send = async (file: File, video: boolean) => {
    const described = uploadDescriptor(file, video);
    try {
      await upload.run(described, (options) => mutations.upload.mutateAsync({ file: described, options }));
      toast.show({ type: 'success', text1: t('eventMedia.uploaded') });
    } catch (error) {
      const text = uploadAlertText(error, t);
      if (text) alert(text);
    }
  };

  // The kind is read from the file's bytes; what it claims to be does not decide.
  const picked = async (file: File) => {
    const kind = await sniffFile(file);
    if (kind === null) return alert(t('eventMedia.wrongType'));
    if (isOverLimit(file, kind)) return alert(t('eventMedia.tooLarge'));
    if (kind === 'image') setCropping(file);
    else await send(file, true);
  };

  const move = (index: number, step: -1 | 1) => {
    const ids = items ? movedIds(items, index, step) : null;
    if (!ids || busy) return;
    mutations.reorder.mutateAsync(ids).catch(() => toast.show({ type: 'error', text1: t('eventMedia.reorderFailed') }));
  };

  const askDelete = (item: CardMedia) =>
    confirm({
      title: t('eventMedia.deleteConfirmTitle'),
      message: t('eventMedia.deleteConfirmBody'),
      buttons: [
        { text: t('common.cancel'), style: 'cancel' },
        {
          text: t('common.delete'),
          style: 'destructive',
          onPress: () =>
            void mutations.remove.mutateAsync(item.id).then(
              () => toast.show({ type: 'success', text1: t('eventMedia.deleted') }),
              () => toast.show({ type: 'error', text1: t('eventMedia.deleteFailed') }),
            ),
        },
      ],
    });

  let state;
  if (items && items.length > 0) {
    state = (
      <ol className="flex flex-col gap-3" aria-label={t('eventMedia.heading')}>
        {items.map((item, index) => {
          const image = isImageMedia(item);
          const position = t('eventMedia.position', { index: index + 1 });
          return (
            <li key={String(item.id)} className="flex gap-4 rounded-2xl bg-surface-secondary p-3" data-testid="cover-row" data-kind={image ? 'image' : 'video'}>
              <button
                type="button"
                aria-label={`${t('eventMedia.openPreview')}: ${position}`}
                onClick={() => setPreviewed(item)}
                className="relative flex h-[160px] w-[90px] shrink-0 items-center justify-center overflow-hidden rounded-xl bg-black focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary"
              >
                {image && item.url && <img src={item.url} alt="" className="absolute inset-0 h-full w-full object-cover" />}
                <span className="relative flex h-9 w-9 items-center justify-center rounded-full bg-black/60 text-white">
                  {image ? <MediaIcon name="maximize" size={16} /> : <MediaIcon name="play" size={16} />}
                </span>
              </button>
              <div className="flex min-w-0 flex-1 flex-col gap-1">
                <span className="text-base font-semibold text-ink">{position}</span>
                <span className="truncate text-sm text-ink-secondary">{item.mime_type || (image ? t('eventMedia.kindImage') : t('eventMedia.kindVideo'))}</span>
                <div className="mt-auto flex gap-2">
                  <button type="button" className={ROW_BUTTON} aria-label={`${t('eventMedia.moveUp')}: ${position}`} disabled={busy || index === 0} onClick={() => move(index, -1)}>
                    <MediaIcon name="arrow-up" size={18} />
                  </button>
                  <button
                    type="button"
                    className={ROW_BUTTON}
                    aria-label={`${t('eventMedia.moveDown')}: ${position}`}
                    disabled={busy || index === items.length - 1}
                    onClick={() => move(index, 1)}
                  >
                    <MediaIcon name="arrow-down" size={18} />
                  </button>
                  <button
                    type="button"
                    className={`${ROW_BUTTON} ml-auto text-danger hover:text-danger`}
                    aria-label={`${t('eventMedia.delete')}: ${position}`}
                    disabled={busy}
                    onClick={() => askDelete(item)}
                  >
                    <MediaIcon name="trash" size={18} />
                  </button>
                </div>
              </div>
            </li>
          );
        })}
      </ol>
    );
  } else if (media.isError) {
    state = (
      <SectionState icon="alert-triangle" title={t('common.error')} description={t('eventMedia.errorBody')} actionLabel={t('common.retry')} onActionPress={() => void media.refetch()} />
    );
  } else if (!items) {
    state = (
      <div className="flex flex-col gap-3">
        <SkeletonRow height={140} />
        <SkeletonRow height={140} />
      </div>
    );
  } else {
    state = (
      <div className="flex flex-col items-center gap-2 py-8 text-center">
        <span className="flex h-14 w-14 items-center justify-center rounded-full bg-surface-secondary text-ink-secondary">
          <MediaIcon name="image" size={26} />
        </span>
        <span className="text-base font-semibold text-ink">{t('eventMedia.emptyTitle')}</span>
        <span className="max-w-sm text-sm text-ink-secondary">{t('eventMedia.emptyBody')}</span>
      </div>
    );
  }

  return (
    <FullPage title={t('eventMedia.title')} fallback={`/events/${encodeURIComponent(uuid)}/edit`}>
      <div className="mx-auto flex w-full max-w-[760px] flex-col gap-4 px-6 py-6">
        <div className="flex flex-col gap-1">
          <h2 className="text-xl font-bold text-ink">{t('eventMedia.heading')}</h2>
          <p className="text-sm text-ink-secondary">{t('eventMedia.subtitle')}</p>
        </div>
        <input
          ref={input}
          type="file"
          accept={ACCEPTED}
          hidden
          data-testid="cover-input"
          onChange={(event) => {
            const file = event.target.files?.[0];
            event.target.value = '';
            if (file) void picked(file);
          }}
        />
        <button
          type="button"
          disabled={busy}
          onClick={() => input.current?.click()}
          className="flex h-12 items-center justify-center gap-2 rounded-2xl bg-primary text-base font-semibold text-white disabled:opacity-50 focus-visible:outline focus-visible:outline-2 focus-visible:outline-offset-2 focus-visible:outline-primary"
        >
          {upload.uploading ? <Spinner size={18} tone="light" /> : <MediaIcon name="upload" size={18} />}
          {t('eventMedia.uploadMedia')}
        </button>
        {upload.uploading && (
          <UploadProgress label={t('eventMedia.uploading', { name: upload.fileName ?? '' })} progress={upload.progress} onCancel={upload.cancel} />
        )}
        <div className="flex items-start gap-3 rounded-2xl bg-primary/10 p-4">
          <MediaIcon name="video" size={20} className="shrink-0 text-primary" />
          <span className="flex flex-col gap-0.5 text-sm">
            <span className="font-semibold text-ink">{t('eventMedia.tipTitle')}</span>
            <span className="text-ink-secondary">{t('eventMedia.tipBody')}</span>
          </span>
        </div>
        {state}
      </div>
      {cropping && (
        <Suspense fallback={null}>
          <CoverCropper
            file={cropping}
            onCancel={() => setCropping(null)}
            onUnreadable={() => {
              setCropping(null);
              alert(t('eventMedia.cropFailed'));
            }}
            onDone={(file) => {
              setCropping(null);
              void send(file, false);
            }}
          />
        </Suspense>
      )}
      {previewed && <MediaPreview item={previewed} onClose={() => setPreviewed(null)} />}
      {dialog}
    </FullPage>
  );
}
