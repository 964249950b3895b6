import { apiPost } from '../../api';
import { env } from '../../env';
import { invoke } from '../bridge';
import { isDesktopHost } from '../isDesktopHost';
import { getDesktopInstallId } from './installId';

export type DesktopTarget = 'darwin' | 'windows' | 'linux';

/** The operating system as the web view's user-agent text names it; undefined when none matches. */
export function targetFromUserAgent(userAgent: string): DesktopTarget | undefined {
  if (/Macintosh|Mac OS X/.test(userAgent)) return 'darwin';
  if (/Windows/.test(userAgent)) return 'windows';
  if (/Linux|X11/.test(userAgent)) return 'linux';
  return undefined;
}

/**
 * The version of the desktop app that runs: the Host's, which an update changes. Its UI is
 * compiled into it, so the two differ only when the Host cannot say.
 */
async function runningVersion(): Promise<string> {
  try {
    const version = await invoke<unknown>('app.version');
    return typeof version === 'string' && version ? version : env.appVersion;
  } catch {
    return env.appVersion;
  }
}

/** Reports a signed-in start of the desktop app; outside the Host nothing. Never fails. */
export async function sendDesktopHeartbeat(): Promise<void> {
  if (!isDesktopHost()) return;
  try {
    const installId = getDesktopInstallId();
    const target = targetFromUserAgent(navigator.userAgent);
    await apiPost('/mobile/desktop/heartbeat', {
      version: await runningVersion(),
      ...(installId ? { install_id: installId } : {}),
      ...(target ? { target } : {}),
    });
  } catch {
    // The service only counts versions in use; a lost heartbeat changes nothing for the user.
  }
}
