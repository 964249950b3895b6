import { useRouterState } from '@tanstack/react-router';
import type { ReactNode } from 'react';
import { isFullWidthPath } from './navItems';
import { Sidebar } from './Sidebar';
import { TabBar } from './TabBar';
import { useResponsiveLayout } from './useResponsiveLayout';

/** The frame of the main areas: a sidebar on a wide window, a bottom tab bar on a narrow one. */
export function MainLayout({ children }: { children: ReactNode }) {
  const { isDesktop } = useResponsiveLayout();
  const pathname = useRouterState({ select: (s) => s.location.pathname });

  if (!isDesktop) {
    return (
      <div data-layout="compact" className="flex h-full w-full flex-1 flex-col bg-surface">
        <main className="min-h-0 flex-1 overflow-y-auto">{children}</main>
        <TabBar />
      </div>
    );
  }

  const fullWidth = isFullWidthPath(pathname);
  return (
    <div data-layout="desktop" className="flex h-full w-full flex-1 bg-surface">
      <Sidebar />
      <main className="min-w-0 flex-1 overflow-y-auto">
        {fullWidth ? (
          <div data-column="full" className="h-full w-full">
            {children}
          </div>
        ) : (
          <div data-column="centred" className="mx-auto w-full max-w-[1280px] px-6">
            {children}
          </div>
        )}
      </main>
    </div>
  );
}
