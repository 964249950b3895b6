import type JsQrFunction from 'jsqr';

/** Pause between two decode attempts, and the rest after a code was read. */
export const DECODE_INTERVAL_MS = 300;
export const REST_AFTER_READ_MS = 700;
/** Frames are scaled down to this width before decoding: enough for a ticket held up to the camera. */
const DECODE_WIDTH = 640;

type Decode = (data: Uint8ClampedArray, width: number, height: number) => string | null;

type JsQr = typeof JsQrFunction;

// The package is CommonJS with an ES-module default inside: depending on the bundler's interop
// the function sits at `default` or at `default.default`.
function decoderFunction(module: unknown): JsQr {
  const outer = (module as { default?: unknown }).default;
  if (typeof outer === 'function') return outer as JsQr;
  const inner = (outer as { default?: unknown } | undefined)?.default;
  if (typeof inner === 'function') return inner as JsQr;
  throw new Error('The QR decoder module has no decode function');
}

let decoderPromise: Promise<Decode> | null = null;

/** The QR decoder, loaded on first use so it stays out of the start-up script. */
export function loadDecoder(): Promise<Decode> {
  decoderPromise ??= import('jsqr')
    .then((module) => {
      const jsQR = decoderFunction(module);
      return (data: Uint8ClampedArray, width: number, height: number) =>
        jsQR(data, width, height, { inversionAttempts: 'dontInvert' })?.data ?? null;
    })
    .catch((error: unknown) => {
      decoderPromise = null;
      throw error;
    });
  return decoderPromise;
}

/**
 * Reads QR codes from a playing video element: one attempt every 300 ms, 700 ms of rest
 * after a read. Returns the function that stops it.
 */
export function startQrReader(video: HTMLVideoElement, onText: (text: string) => void, onError: (error: unknown) => void): () => void {
  let stopped = false;
  let timer: ReturnType<typeof setTimeout> | undefined;
  const canvas = document.createElement('canvas');
  const context = canvas.getContext('2d', { willReadFrequently: true });

  const schedule = (delay: number, decode: Decode) => {
    if (stopped) return;
    timer = setTimeout(() => attempt(decode), delay);
  };

  const attempt = (decode: Decode) => {
    if (stopped) return;
    const { videoWidth, videoHeight } = video;
    if (!context || videoWidth === 0 || videoHeight === 0 || video.readyState < 2) return schedule(DECODE_INTERVAL_MS, decode);
    const scale = Math.min(1, DECODE_WIDTH / videoWidth);
    const width = Math.round(videoWidth * scale);
    const height = Math.round(videoHeight * scale);
    if (canvas.width !== width) canvas.width = width;
    if (canvas.height !== height) canvas.height = height;
    let text: string | null = null;
    try {
      context.drawImage(video, 0, 0, width, height);
      text = decode(context.getImageData(0, 0, width, height).data, width, height);
    } catch {
      // A frame that cannot be read (the stream just ended) is skipped like an empty one.
    }
    if (text) {
      onText(text);
      schedule(REST_AFTER_READ_MS, decode);
    } else {
      schedule(DECODE_INTERVAL_MS, decode);
    }
  };

  loadDecoder().then(
    (decode) => schedule(0, decode),
    (error: unknown) => {
      if (!stopped) onError(error);
    },
  );

  return () => {
    stopped = true;
    if (timer !== undefined) clearTimeout(timer);
  };
}

/** Asks for the default camera; null when the platform has no camera service or refuses. */
export async function openCamera(): Promise<MediaStream | null> {
  const media = typeof navigator === 'undefined' ? undefined : navigator.mediaDevices;
  if (!media || typeof media.getUserMedia !== 'function') return null;
  try {
    return await media.getUserMedia({ video: true, audio: false });
  } catch {
    return null;
  }
}

export function releaseCamera(stream: MediaStream | null | undefined): void {
  stream?.getTracks().forEach((track) => track.stop());
}

/** The permission check: opens the camera and lets it go at once. */
export async function checkCameraPermission(): Promise<boolean> {
  const stream = await openCamera();
  releaseCamera(stream);
  return stream !== null;
}
