import { useNavigate } from '@tanstack/react-router';
import { useEffect, type ReactNode } from 'react';
import { notificationTarget } from './deepLinkTarget';

export interface NotificationTapSource {
  /** Calls `onTap` with the data of each tapped notification; returns the unsubscribe function. */
  subscribe: (onTap: (data: unknown) => void) => () => void;
  /** The data of the notification that opened the app, if one did. */
  initialTap: () => Promise<unknown>;
}

/**
 * Follows taps on notifications. The desktop window and plain browsers deliver none, so without
 * a `source` this provider never acts.
 */
export function PushNotificationsProvider({ children, source }: { children: ReactNode; source?: NotificationTapSource | null }) {
  const navigate = useNavigate();
  useEffect(() => {
    if (!source) return undefined;
    let live = true;
    const follow = (data: unknown) => {
      const target = notificationTarget(data);
      if (!live || !target) return;
      if (target.kind === 'navigate') {
        void navigate({ to: target.to }).catch(() => {});
      } else {
        void import('../desktop/openInSystemBrowser')
          .then((m) => m.openInSystemBrowser(target.url))
          .catch(() => {});
      }
    };
    let unsubscribe = () => {};
    try {
      unsubscribe = source.subscribe(follow);
      void source.initialTap().then(follow, () => {});
    } catch {
      // A source that cannot start leaves the app without taps, as on the desktop.
    }
    return () => {
      live = false;
      unsubscribe();
    };
  }, [source, navigate]);
  return <>{children}</>;
}
