import { Navigate, useMatches } from '@tanstack/react-router';
import { useEffect, type ReactNode } from 'react';
import { setUnauthorizedHandler } from '../api/unauthorized';
import { onAppActive } from '../appActivity';
import { refreshTranslations } from '../i18n/sync';
import { FullScreenSpinner } from '../layout/Spinner';
import { useAuthStore } from './authStore';
import { gateRedirect, isNotFoundMatch, routeAreaOf } from './gate';

/**
 * Owns the session's life on the page: fills the session from storage, signs out when the
 * service refuses the session, and refreshes translations when the app comes back.
 * Has no visible output of its own.
 */
export function AuthGate({ children }: { children: ReactNode }) {
  useEffect(() => {
    void useAuthStore.getState().hydrate();
    setUnauthorizedHandler(() => useAuthStore.getState().clear());
    const stopActivity = onAppActive(() => void refreshTranslations());
    return () => {
      setUnauthorizedHandler(null);
      stopActivity();
    };
  }, []);
  return <>{children}</>;
}

/**
 * Shows the routes that fit the session: an activity indicator until the session is known,
 * then the sign-in screens to a guest and everything else to a signed-in user.
 */
export function SessionRoutes({ children }: { children: ReactNode }) {
  const status = useAuthStore((s) => s.status);
  const area = useMatches({
    select: (matches) =>
      routeAreaOf(
        matches.map((m) => m.routeId as string),
        matches.length <= 1 || matches.some(isNotFoundMatch),
      ),
  });
  if (status === 'unknown') return <FullScreenSpinner />;
  const to = gateRedirect(status, area);
  if (to) return <Navigate to={to} replace />;
  return <>{children}</>;
}
