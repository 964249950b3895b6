import { useEffect, useRef, useState, type KeyboardEvent, type PointerEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { ModalShell } from '../../core/components';
import { clampView, cropRect, initialView, MAX_ZOOM, outputSize, coverScale, zoomView, type CropView, type Size } from './cropGeometry';

export interface CoverCropperProps {
  file: File;
  /** The cropped picture, or the original file when the user keeps it as it is. */
  onDone: (file: File) => void;
  onCancel: () => void;
  onUnreadable: () => void;
}

const FRAME: Size = { width: 270, height: 480 };
const STEP = 16;

async function croppedFile(image: HTMLImageElement, view: CropView, name: string): Promise<File> {
  const crop = cropRect(view, FRAME);
  const size = outputSize(crop);
  const canvas = document.createElement('canvas');
  canvas.width = size.width;
  canvas.height = size.height;
  const context = canvas.getContext('2d');
  if (!context) throw new Error('no 2d canvas');
  context.imageSmoothingQuality = 'high';
  context.drawImage(image, crop.x, crop.y, crop.width, crop.height, 0, 0, size.width, size.height);
  const blob = await new Promise<Blob | null>((resolve) => canvas.toBlob(resolve, 'image/jpeg', 0.9));
  if (!blob) throw new Error('the crop could not be encoded');
  return new File([blob], `${name.replace(/\.[^.]*$/, '') || 'cover'}-9x16.jpg`, { type: 'image/jpeg' });
}

/**
 * Crops a photo to the card's 9:16 frame: drag to move it, zoom with the slider, the wheel or
 * the + and − keys, arrows to nudge. The photo is drawn as an element moved by transforms and
 * cut out on a canvas only at the end, so nothing injects styles into the page.
 */
export default function CoverCropper({ file, onDone, onCancel, onUnreadable }: CoverCropperProps) {
  const { t } = useTranslation();
  const [url] = useState(() => URL.createObjectURL(file));
  const image = useRef<HTMLImageElement>(null);
  const [natural, setNatural] = useState<Size | null>(null);
  const [view, setView] = useState<CropView | null>(null);
  const [busy, setBusy] = useState(false);
  const drag = useRef<{ x: number; y: number; view: CropView } | null>(null);

  useEffect(() => () => URL.revokeObjectURL(url), [url]);

  const min = natural ? coverScale(FRAME, natural) : 1;
  const zoomTo = (scale: number, at = { x: FRAME.width / 2, y: FRAME.height / 2 }) => {
    if (natural && view) setView(zoomView(view, scale, at, FRAME, natural));
  };
  const nudge = (dx: number, dy: number) => {
    if (natural && view) setView(clampView({ ...view, x: view.x + dx, y: view.y + dy }, FRAME, natural));
  };

  const onKey = (event: KeyboardEvent<HTMLDivElement>) => {
    const moves: Record<string, [number, number]> = { ArrowLeft: [STEP, 0], ArrowRight: [-STEP, 0], ArrowUp: [0, STEP], ArrowDown: [0, -STEP] };
    if (moves[event.key]) nudge(...moves[event.key]!);
    else if ((event.key === '+' || event.key === '=') && view) zoomTo(view.scale * 1.1);
    else if (event.key === '-' && view) zoomTo(view.scale / 1.1);
    else return;
    event.preventDefault();
  };

  const onPointerDown = (event: PointerEvent<HTMLDivElement>) => {
    if (!view) return;
    event.currentTarget.setPointerCapture(event.pointerId);
    drag.current = { x: event.clientX, y: event.clientY, view };
  };
  const onPointerMove = (event: PointerEvent<HTMLDivElement>) => {
    const start = drag.current;
    if (!start || !natural) return;
    setView(clampView({ ...start.view, x: start.view.x + event.clientX - start.x, y: start.view.y + event.clientY - start.y }, FRAME, natural));
  };

  const apply = async () => {
    if (!image.current || !view) return;
    setBusy(true);
    try {
      onDone(await croppedFile(image.current, view, file.name));
    } catch {
      onUnreadable();
    } finally {
      setBusy(false);
    }
  };

  return (
    <ModalShell onClose={onCancel} placement="center" label={t('eventMedia.cropTitle')} className="max-w-[420px] p-5">
      <div className="flex flex-col items-center gap-4">
        <h2 className="self-start text-lg font-semibold text-ink">{t('eventMedia.cropTitle')}</h2>
        <p className="self-start text-sm text-ink-secondary">{t('eventMedia.cropHint')}</p>
        <div
          role="application"
          aria-label={t('eventMedia.cropArea')}
          tabIndex={0}
          onKeyDown={onKey}
          onPointerDown={onPointerDown}
          onPointerMove={onPointerMove}
          onPointerUp={() => (drag.current = null)}
          onPointerCancel={() => (drag.current = null)}
          onWheel={(event) => view && zoomTo(view.scale * (event.deltaY < 0 ? 1.1 : 1 / 1.1))}
          className="relative cursor-move touch-none select-none overflow-hidden rounded-xl bg-black focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary"
          style={{ width: FRAME.width, height: FRAME.height }}
          data-testid="crop-frame"
        >
          <img
            ref={image}
            src={url}
            alt=""
            draggable={false}
            onLoad={(event) => {
              const size = { width: event.currentTarget.naturalWidth, height: event.currentTarget.naturalHeight };
              if (size.width === 0 || size.height === 0) return onUnreadable();
              setNatural(size);
              setView(initialView(FRAME, size));
            }}
            onError={onUnreadable}
            className="absolute left-0 top-0 max-w-none origin-top-left"
            style={view && natural ? { width: natural.width, height: natural.height, transform: `translate(${view.x}px, ${view.y}px) scale(${view.scale})` } : { opacity: 0 }}
          />
        </div>
        <label className="flex w-full items-center gap-3 text-sm text-ink-secondary">
          {t('eventMedia.cropZoom')}
          <input
            type="range"
            className="flex-1"
            min={min}
            max={min * MAX_ZOOM}
            step={min / 50}
            value={view?.scale ?? min}
            disabled={!view}
            onChange={(event) => zoomTo(Number(event.target.value))}
          />
        </label>
        <div className="flex w-full flex-col gap-2">
          <button
            type="button"
            disabled={!view || busy}
            onClick={() => void apply()}
            className="h-12 rounded-2xl bg-primary text-base font-semibold text-white disabled:opacity-50 focus-visible:outline focus-visible:outline-2 focus-visible:outline-offset-2 focus-visible:outline-primary"
          >
            {t('eventMedia.cropApply')}
          </button>
          <div className="flex gap-2">
            <button
              type="button"
              disabled={busy}
              onClick={() => onDone(file)}
              className="h-11 flex-1 rounded-2xl border border-line text-sm font-semibold text-ink focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary"
            >
              {t('eventMedia.cropOriginal')}
            </button>
            <button
              type="button"
              onClick={onCancel}
              className="h-11 flex-1 rounded-2xl bg-surface-secondary text-sm font-semibold text-ink focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary"
            >
              {t('common.cancel')}
            </button>
          </div>
        </div>
      </div>
    </ModalShell>
  );
}
