/**
 * The arithmetic of cropping a photo to the card's 9:16 frame: the photo is scaled and moved
 * under a fixed frame and must cover it everywhere, so the crop never shows an empty edge.
 */
export interface Size {
  width: number;
  height: number;
}

/** Where the photo's top-left corner sits relative to the frame's, and its scale (frame pixels per photo pixel). */
export interface CropView {
  x: number;
  y: number;
  scale: number;
}

export const CARD_ASPECT = 9 / 16;
/** The most a photo is enlarged beyond covering the frame. */
export const MAX_ZOOM = 4;
/** The tallest picture the crop produces: a full-HD portrait. */
export const MAX_OUTPUT_HEIGHT = 1920;

/** The smallest scale at which the photo covers the frame. */
export function coverScale(frame: Size, image: Size): number {
  return Math.max(frame.width / image.width, frame.height / image.height);
}

/** The view moved back so the photo covers the frame, its scale kept between covering and MAX_ZOOM times that. */
export function clampView(view: CropView, frame: Size, image: Size): CropView {
  const min = coverScale(frame, image);
  const scale = Math.min(Math.max(view.scale, min), min * MAX_ZOOM);
  const clamp = (value: number, span: number, shown: number) => Math.min(0, Math.max(shown - span, value));
  return { scale, x: clamp(view.x, image.width * scale, frame.width), y: clamp(view.y, image.height * scale, frame.height) };
}

/** The photo covering the frame, centred. */
export function initialView(frame: Size, image: Size): CropView {
  const scale = coverScale(frame, image);
  return { scale, x: (frame.width - image.width * scale) / 2, y: (frame.height - image.height * scale) / 2 };
}

/** The view at a new scale, keeping the photo's point under `at` (frame coordinates) where it is. */
export function zoomView(view: CropView, scale: number, at: { x: number; y: number }, frame: Size, image: Size): CropView {
  const ratio = scale / view.scale;
  return clampView({ scale, x: at.x - (at.x - view.x) * ratio, y: at.y - (at.y - view.y) * ratio }, frame, image);
}

/** The part of the photo inside the frame, in photo pixels. */
export function cropRect(view: CropView, frame: Size): { x: number; y: number; width: number; height: number } {
  return { x: -view.x / view.scale, y: -view.y / view.scale, width: frame.width / view.scale, height: frame.height / view.scale };
}

/** The size of the produced picture: the crop's own pixels, never enlarged, at most MAX_OUTPUT_HEIGHT tall. */
export function outputSize(crop: { width: number; height: number }): Size {
  const height = Math.max(1, Math.round(Math.min(crop.height, MAX_OUTPUT_HEIGHT)));
  return { width: Math.max(1, Math.round(height * CARD_ASPECT)), height };
}
