import type { DownloadEvent } from '../clients/updater';

export interface DownloadProgress {
  downloaded: number;
  /** Null when the server gave no size. */
  total: number | null;
}

export const NO_PROGRESS: DownloadProgress = { downloaded: 0, total: null };

/** The running sum after one more progress message. */
export function addProgress(progress: DownloadProgress, event: DownloadEvent): DownloadProgress {
  switch (event.event) {
    case 'Started': {
      const length = event.data?.contentLength;
      return { downloaded: progress.downloaded, total: typeof length === 'number' && length >= 0 ? length : null };
    }
    case 'Progress': {
      const chunk = event.data?.chunkLength;
      return { ...progress, downloaded: progress.downloaded + (typeof chunk === 'number' && chunk > 0 ? chunk : 0) };
    }
    default:
      return progress;
  }
}

/** The percentage to show, or null while the size is unknown. */
export function progressPercent({ downloaded, total }: DownloadProgress): number | null {
  if (!total) return null;
  return Math.min(100, Math.round((downloaded * 100) / total));
}
