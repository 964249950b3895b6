import { logError } from '../../logError';
import { isDesktopHost } from '../isDesktopHost';
import { loadClient } from '../loader';
import { getDesktopInstallId } from './installId';
import { addProgress, NO_PROGRESS, type DownloadProgress } from './progress';

/** A newer signed version the Host found, as the dialog uses it. */
export interface DesktopUpdate {
  version: string;
  notes: string | null;
  date: string | null;
  /** Downloads, verifies and installs it through the Host, then relaunches the app. */
  install: (onProgress: (progress: DownloadProgress) => void) => Promise<void>;
}

function installHeaders(): Array<[string, string]> {
  const id = getDesktopInstallId();
  return id ? [['X-Install-Id', id]] : [];
}

/**
 * Asks the Host whether a newer signed build exists. Null outside the Host, when there is none,
 * and on every failure (the check is silent; the cause goes to the console).
 */
export async function checkDesktopUpdate(): Promise<DesktopUpdate | null> {
  if (!isDesktopHost()) return null;
  try {
    const updater = await loadClient('updater');
    const headers = installHeaders();
    const update = await updater.check({ headers });
    if (!update) return null;
    return {
      version: update.version,
      notes: update.body ?? null,
      date: update.date ?? null,
      install: async (onProgress) => {
        let progress = NO_PROGRESS;
        await update.downloadAndInstall(
          (event) => {
            progress = addProgress(progress, event);
            onProgress(progress);
          },
          { headers },
        );
        const processClient = await loadClient('process');
        await processClient.relaunch();
      },
    };
  } catch (error) {
    logError('checking for a desktop update', error);
    return null;
  }
}
