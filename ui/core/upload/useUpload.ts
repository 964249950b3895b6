import { useCallback, useEffect, useRef, useState } from 'react';
import type { UploadOptions } from './upload';

export interface UploadState {
  /** True from the start of an upload until it lands, fails or is cancelled. */
  uploading: boolean;
  /** The share sent so far, 0 to 1. */
  progress: number;
  /** The name of the file under way. */
  fileName: string | null;
}

const IDLE: UploadState = { uploading: false, progress: 0, fileName: null };

/**
 * One upload at a time with its progress and a way to cancel it. `run` hands the send function
 * its progress callback and abort signal; leaving the screen cancels what is still under way.
 */
export function useUpload() {
  const [state, setState] = useState<UploadState>(IDLE);
  const controller = useRef<AbortController | null>(null);

  useEffect(() => () => controller.current?.abort(), []);

  const run = useCallback(async <T,>(file: File, send: (options: UploadOptions) => Promise<T>): Promise<T> => {
    controller.current?.abort();
    const own = new AbortController();
    controller.current = own;
    setState({ uploading: true, progress: 0, fileName: file.name });
    try {
      return await send({ signal: own.signal, onProgress: (progress) => setState((s) => (s.uploading ? { ...s, progress } : s)) });
    } finally {
      if (controller.current === own) {
        controller.current = null;
        setState(IDLE);
      }
    }
  }, []);

  const cancel = useCallback(() => controller.current?.abort(), []);

  return { ...state, run, cancel };
}
