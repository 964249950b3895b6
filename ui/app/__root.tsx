import type { QueryClient } from '@tanstack/react-query';
import { createRootRouteWithContext, Outlet } from '@tanstack/react-router';
import { lazy, Suspense } from 'react';
import { AuthGate, SessionRoutes } from '../core/auth';
import { PushNotificationsProvider } from '../core/push/PushNotificationsProvider';
import { AppFrame, NotFoundScreen } from '../core/layout';
import { QueryProvider } from '../core/query';

// None is needed for the first paint; they arrive right after.
const ToastHost = lazy(() => import('../core/toast/ToastHost'));
const LocaleSync = lazy(() => import('../core/i18n/LocaleSync'));
const OpenerFailureToasts = lazy(() => import('../core/desktop/OpenerFailureToasts'));
const CredentialStoreToasts = lazy(() => import('../core/auth/CredentialStoreToasts'));
const DesktopUpdateProvider = lazy(() => import('../core/desktop/update/DesktopUpdateProvider'));

function RootLayout() {
  return (
    <AppFrame>
      <QueryProvider>
        <AuthGate>
          <PushNotificationsProvider>
            <SessionRoutes>
              <Outlet />
            </SessionRoutes>
          </PushNotificationsProvider>
          <Suspense fallback={null}>
            <LocaleSync />
            <ToastHost />
            <OpenerFailureToasts />
            <CredentialStoreToasts />
            <DesktopUpdateProvider />
          </Suspense>
        </AuthGate>
      </QueryProvider>
    </AppFrame>
  );
}

/** What every route's loader gets: the page's query cache, to start reads before a screen paints. */
export interface RouterContext {
  queryClient: QueryClient;
}

export const Route = createRootRouteWithContext<RouterContext>()({ component: RootLayout, notFoundComponent: NotFoundScreen });
