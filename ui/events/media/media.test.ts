import { AxiosError, AxiosHeaders, CanceledError } from 'axios';
import { describe, expect, it } from 'vitest';
import { ApiResponseError } from '../../core/api';
import type { CardMedia } from '../events.records';
import { getApiErrorText, isImageMedia, movedIds, sortCardMedia, uploadAlertText, uploadDescriptor } from './cardMedia';
import { clampView, cropRect, initialView, MAX_ZOOM, outputSize, zoomView } from './cropGeometry';

const t = (key: string) => `<${key}>`;
const answered = (status: number, data: unknown) =>
  new AxiosError('Request failed with status code ' + status, 'ERR_BAD_RESPONSE', undefined, undefined, {
    status,
    data,
    statusText: '',
    headers: {},
    config: { headers: new AxiosHeaders() },
  });

describe('card media order', () => {
  const items: CardMedia[] = [
    { id: 'a', sort_order: 2 },
    { id: 'b' },
    { id: 'c', sort_order: 1 },
  ];
  it('sorts by sort_order, absent counting as 0', () => {
    expect(sortCardMedia(items).map((i) => i.id)).toEqual(['b', 'c', 'a']);
  });

  it.each([
    ['first down swaps the first two', 0, 1, ['c', 'b', 'a']],
    ['last up swaps the last two', 2, -1, ['b', 'a', 'c']],
    ['first up does nothing', 0, -1, null],
    ['last down does nothing', 2, 1, null],
  ] as const)('%s', (_case, index, step, ids) => {
    expect(movedIds(sortCardMedia(items), index, step)).toEqual(ids);
  });

  it.each([
    ['no type is a photo', undefined, true],
    ['image/png', 'image/png', true],
    ['video/mp4', 'video/mp4', false],
  ])('%s', (_case, type, image) => {
    expect(isImageMedia({ mime_type: type })).toBe(image);
  });
});

describe('upload descriptor', () => {
  it.each([
    ['a film without a type goes as video/mp4 under its own name', new File(['x'], 'clip.mov'), true, 'clip.mov', 'video/mp4'],
    ['a photo without name or type', new File(['x'], ''), false, 'cover.jpg', 'image/jpeg'],
    ['a film without name', new File(['x'], '', { type: 'video/webm' }), true, 'cover.mp4', 'video/webm'],
    ['a named photo keeps its name and type', new File(['x'], 'p.png', { type: 'image/png' }), false, 'p.png', 'image/png'],
  ])('%s', (_case, file, video, name, type) => {
    const sent = uploadDescriptor(file, video);
    expect([sent.name, sent.type]).toEqual([name, type]);
  });
});

describe('upload failure texts', () => {
  it.each([
    ['duplicate field texts show once', new ApiResponseError('Refused', { media: ['File too large', 'File too large'] }), 'File too large'],
    ['field texts before the message', answered(422, { message: 'Invalid', errors: { media: ['Too long', 'Bad'] } }), 'Too long\nBad'],
    ['the message without field texts', answered(422, { message: 'Videos can be at most 30 seconds long.' }), 'Videos can be at most 30 seconds long.'],
  ])('getApiErrorText: %s', (_case, error, text) => {
    expect(getApiErrorText(error)).toBe(text);
  });

  it.each([
    ['a cancelled upload says nothing', new CanceledError(), null],
    ['no answer', new AxiosError('Network Error', 'ERR_NETWORK'), '<eventMedia.network>'],
    ['the service words for a 413', answered(413, { message: 'Images must not be larger than 10 MB.' }), 'Images must not be larger than 10 MB.'],
    ['a bare 413 is too large', answered(413, 'Payload Too Large'), '<eventMedia.tooLarge>'],
    ['a bare 415 is the wrong type', answered(415, ''), '<eventMedia.wrongType>'],
    ['a 2xx refusal', new ApiResponseError('Storage is full'), 'Storage is full'],
    ['an unknown failure', answered(500, ''), '<eventMedia.errorBody>'],
  ])('uploadAlertText: %s', (_case, error, text) => {
    expect(uploadAlertText(error, t)).toBe(text);
  });
});

describe('crop geometry', () => {
  const frame = { width: 270, height: 480 };
  const landscape = { width: 1920, height: 1080 };

  it('starts covering the frame, centred', () => {
    const view = initialView(frame, landscape);
    expect(view.scale).toBeCloseTo(480 / 1080);
    expect(view.y).toBe(0);
    expect(view.x).toBeCloseTo((270 - 1920 * view.scale) / 2);
    const crop = cropRect(view, frame);
    expect(crop.height).toBeCloseTo(1080);
    expect(crop.x + crop.width / 2).toBeCloseTo(960);
  });

  it.each([
    ['moved past the left edge', { x: 10, y: 0 }, { x: 0, y: 0 }],
    ['moved past the right edge', { x: -5000, y: 0 }, { x: 270 - 1920 * (480 / 1080), y: 0 }],
    ['moved down past the top', { x: -100, y: 40 }, { x: -100, y: 0 }],
  ])('never shows an empty edge: %s', (_case, moved, kept) => {
    const view = clampView({ ...moved, scale: 480 / 1080 }, frame, landscape);
    expect(view.x).toBeCloseTo(kept.x);
    expect(view.y).toBeCloseTo(kept.y);
  });

  it('zooms between covering and its limit, keeping the point under the pointer', () => {
    const start = initialView(frame, landscape);
    expect(zoomView(start, start.scale / 2, { x: 0, y: 0 }, frame, landscape).scale).toBeCloseTo(start.scale);
    expect(zoomView(start, start.scale * 100, { x: 0, y: 0 }, frame, landscape).scale).toBeCloseTo(start.scale * MAX_ZOOM);
    const at = { x: 135, y: 240 };
    const zoomed = zoomView(start, start.scale * 2, at, frame, landscape);
    const before = (at.x - start.x) / start.scale;
    expect((at.x - zoomed.x) / zoomed.scale).toBeCloseTo(before);
  });

  it.each([
    ['a crop of a big photo is capped at full HD', { width: 1215, height: 2160 }, { width: 1080, height: 1920 }],
    ['a small crop is not enlarged', { width: 270, height: 480 }, { width: 270, height: 480 }],
  ])('output size: %s', (_case, crop, size) => {
    expect(outputSize(crop)).toEqual(size);
  });
});
