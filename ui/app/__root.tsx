import { createRootRoute, Outlet } from '@tanstack/react-router';
import { lazy, Suspense } from 'react';
import { AuthGate, SessionRoutes } from '../core/auth';
import { QueryProvider } from '../core/query';

// The toast host is not needed for the first paint; it arrives right after.
const Toaster = lazy(() => import('sonner').then((m) => ({ default: m.Toaster })));

function RootLayout() {
  return (
    <div className="flex h-full w-full flex-1 bg-surface font-sans text-ink antialiased">
      <QueryProvider>
        <AuthGate>
          <SessionRoutes>
            <Outlet />
          </SessionRoutes>
          <Suspense fallback={null}>
            <Toaster />
          </Suspense>
        </AuthGate>
      </QueryProvider>
    </div>
  );
}

export const Route = createRootRoute({ component: RootLayout });
