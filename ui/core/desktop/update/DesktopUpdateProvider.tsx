import { useCallback, useEffect, useRef, useState } from 'react';
import { useAuthStore } from '../../auth';
import { logError } from '../../logError';
import { isDesktopHost } from '../isDesktopHost';
import { checkDesktopUpdate as defaultCheck, type DesktopUpdate } from './checkDesktopUpdate';
import { DesktopUpdateDialog, type UpdatePhase } from './DesktopUpdateDialog';
import { sendDesktopHeartbeat as defaultHeartbeat } from './heartbeat';
import { NO_PROGRESS, type DownloadProgress } from './progress';

export interface DesktopUpdateProviderProps {
  /** Replaced in tests. */
  check?: () => Promise<DesktopUpdate | null>;
  heartbeat?: () => Promise<void>;
}

/**
 * The desktop update flow for the life of the page: one check per start of the UI (no timer, no
 * later check), the dialog when a newer version exists, and a heartbeat each time the session
 * becomes signed in. Inside the desktop Host only.
 */
export function DesktopUpdateProvider({ check = defaultCheck, heartbeat = defaultHeartbeat }: DesktopUpdateProviderProps) {
  const [update, setUpdate] = useState<DesktopUpdate | null>(null);
  const [phase, setPhase] = useState<UpdatePhase>('idle');
  const [progress, setProgress] = useState<DownloadProgress>(NO_PROGRESS);
  const status = useAuthStore((s) => s.status);
  const installing = useRef(false);

  useEffect(() => {
    if (!isDesktopHost()) return;
    let mounted = true;
    void check().then((found) => {
      if (!mounted || !found) return;
      setUpdate(found);
      setPhase('available');
    });
    return () => {
      mounted = false;
    };
  }, [check]);

  useEffect(() => {
    if (status === 'authenticated' && isDesktopHost()) void heartbeat();
  }, [status, heartbeat]);

  const install = useCallback(() => {
    if (!update || installing.current) return;
    installing.current = true;
    setPhase('downloading');
    setProgress(NO_PROGRESS);
    update
      .install(setProgress)
      .catch((error: unknown) => {
        logError('installing the desktop update', error);
        setPhase('error');
      })
      .finally(() => {
        installing.current = false;
      });
  }, [update]);

  const later = useCallback(() => {
    setUpdate(null);
    setPhase('idle');
  }, []);

  if (!update || phase === 'idle') return null;
  return (
    <DesktopUpdateDialog
      version={update.version}
      notes={update.notes}
      phase={phase}
      progress={progress}
      onInstall={install}
      onLater={later}
    />
  );
}

export default DesktopUpdateProvider;
