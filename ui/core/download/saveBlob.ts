import { isDesktopHost, loadClient } from '../desktop';

/** How long the in-memory file outlives the click that hands it to the web view. */
const RELEASE_AFTER_MS = 60_000;
/** How long the page waits for the Host to report where it saved a file. */
export const HOST_SAVE_TIMEOUT_MS = 20_000;

export interface SavedFile {
  /** Where the desktop Host saved the file; null in a plain browser, which keeps that to itself. */
  path: string | null;
}

function clickDownload(blob: Blob, fileName: string): void {
  const url = URL.createObjectURL(blob);
  const link = document.createElement('a');
  link.href = url;
  link.download = fileName;
  link.rel = 'noopener';
  document.body.appendChild(link);
  link.click();
  link.remove();
  window.setTimeout(() => URL.revokeObjectURL(url), RELEASE_AFTER_MS);
}

/**
 * Hands a finished file to the web view as a download under `fileName`. A browser saves it as
 * usual; the desktop Host saves it into the download folder under a free name and reports
 * where, which this waits for. Rejects when the Host reports that saving failed.
 */
export async function saveBlob(blob: Blob, fileName: string, timeoutMs = HOST_SAVE_TIMEOUT_MS): Promise<SavedFile> {
  if (!isDesktopHost()) {
    clickDownload(blob, fileName);
    return { path: null };
  }
  const downloads = await loadClient('downloads');
  let settle: (saved: SavedFile | Error) => void = () => undefined;
  const finished = new Promise<SavedFile | Error>((resolve) => {
    settle = resolve;
  });
  // Listening before the click: a small file is saved before a listener added later could hear of it.
  const unlisten = await downloads.onDownloadFinished((download) => {
    if (download.suggested !== fileName) return;
    settle(download.ok ? { path: download.path || null } : new Error('The file could not be saved'));
  });
  const timer = window.setTimeout(() => settle({ path: null }), timeoutMs);
  try {
    clickDownload(blob, fileName);
    const outcome = await finished;
    if (outcome instanceof Error) throw outcome;
    return outcome;
  } finally {
    window.clearTimeout(timer);
    unlisten();
  }
}
