import { AxiosError, AxiosHeaders, CanceledError } from 'axios';
import { describe, expect, it } from 'vitest';
import { sniffBytes } from './fileKind';
import { uploadFailureOf } from './uploadFailure';

const bytes = (...parts: (string | number[])[]) =>
  new Uint8Array(parts.flatMap((p) => (typeof p === 'string' ? [...p].map((c) => c.charCodeAt(0)) : p)));

describe('sniffBytes', () => {
  it.each([
    ['PNG', bytes([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a], [0, 0]), 'image'],
    ['JPEG', bytes([0xff, 0xd8, 0xff, 0xe0]), 'image'],
    ['GIF', bytes('GIF89a'), 'image'],
    ['WebP', bytes('RIFF', [0, 0, 0, 0], 'WEBPVP8 '), 'image'],
    ['MP4', bytes([0, 0, 0, 0x18], 'ftypisom'), 'video'],
    ['QuickTime', bytes([0, 0, 0, 0x14], 'ftypqt  '), 'video'],
    ['WebM', bytes([0x1a, 0x45, 0xdf, 0xa3]), 'video'],
    ['HEIC is not a film', bytes([0, 0, 0, 0x18], 'ftypheic'), null],
    ['a text file renamed .jpg', bytes('hello, this is text'), null],
    ['RIFF that is a sound', bytes('RIFF', [0, 0, 0, 0], 'WAVE'), null],
    ['nothing', bytes(), null],
  ] as const)('%s', (_case, head, kind) => {
    expect(sniffBytes(head)).toBe(kind);
  });
});

const answered = (status: number, data: unknown) =>
  new AxiosError('Request failed', 'ERR_BAD_RESPONSE', undefined, undefined, {
    status,
    data,
    statusText: '',
    headers: {},
    config: { headers: new AxiosHeaders() },
  });

describe('uploadFailureOf', () => {
  it.each([
    ['cancelled by the user', new CanceledError(), 'cancelled'],
    ['no answer', new AxiosError('Network Error', 'ERR_NETWORK'), 'network'],
    ['413', answered(413, { message: 'Images must not be larger than 10 MB.' }), 'tooLarge'],
    ['415', answered(415, {}), 'wrongType'],
    ['422', answered(422, { message: 'Videos can be at most 30 seconds long.' }), 'refused'],
    ['an error of its own', new Error('Upload failed'), 'refused'],
  ])('%s', (_case, error, failure) => {
    expect(uploadFailureOf(error)).toBe(failure);
  });
});
