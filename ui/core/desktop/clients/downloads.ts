import { listen, type UnlistenFn } from './event';
import { revealItemInDir } from './opener';

/** The Host's event for every download of the page it finished or gave up. */
export const DOWNLOAD_FINISHED_EVENT = 'download-finished';

export interface FinishedDownload {
  /** The name the page asked for (the link's download name). */
  suggested: string;
  /** Where the Host put the file: a free, numbered name in the download folder. Empty when it failed. */
  path: string;
  ok: boolean;
}

function parse(payload: unknown): FinishedDownload | null {
  if (typeof payload !== 'object' || payload === null) return null;
  const p = payload as Record<string, unknown>;
  if (typeof p.suggested !== 'string' || typeof p.path !== 'string' || typeof p.ok !== 'boolean') return null;
  return { suggested: p.suggested, path: p.path, ok: p.ok };
}

export function onDownloadFinished(handler: (download: FinishedDownload) => void): Promise<UnlistenFn> {
  return listen<unknown>(DOWNLOAD_FINISHED_EVENT, (event) => {
    const download = parse(event.payload);
    if (download) handler(download);
  });
}

/** Opens the folder that holds a file the Host saved into the download folder. */
export function showInFolder(path: string): Promise<void> {
  return revealItemInDir(path);
}
