import type { ReactNode } from 'react';

/** The page's outermost frame; the build's prerendered sign-in screen draws the same one. */
export function AppFrame({ children }: { children: ReactNode }) {
  return <div className="flex h-full w-full flex-1 bg-surface font-sans text-ink antialiased">{children}</div>;
}
