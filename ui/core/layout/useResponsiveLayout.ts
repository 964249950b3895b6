import { useSyncExternalStore } from 'react';

export const DESKTOP_BREAKPOINT = 1024;
export const SPLIT_BREAKPOINT = 1180;

export interface ResponsiveLayout {
  width: number;
  height: number;
  isDesktop: boolean;
  canSplit: boolean;
}

export function layoutFor(width: number, height: number): ResponsiveLayout {
  return { width, height, isDesktop: width >= DESKTOP_BREAKPOINT, canSplit: width >= SPLIT_BREAKPOINT };
}

// One snapshot per size, so React sees an unchanged value between resizes.
let snapshot: ResponsiveLayout = layoutFor(0, 0);
function read(): ResponsiveLayout {
  const width = typeof window === 'undefined' ? 0 : window.innerWidth;
  const height = typeof window === 'undefined' ? 0 : window.innerHeight;
  if (snapshot.width !== width || snapshot.height !== height) snapshot = layoutFor(width, height);
  return snapshot;
}

function subscribe(onChange: () => void): () => void {
  window.addEventListener('resize', onChange);
  return () => window.removeEventListener('resize', onChange);
}

/** The window's size and the layout decisions that follow from it; updates on every resize. */
export function useResponsiveLayout(): ResponsiveLayout {
  return useSyncExternalStore(subscribe, read, read);
}
