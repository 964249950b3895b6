import type { CSSProperties } from 'react';
import './components.css';

/** A pulsing placeholder block shown where content is still loading. */
export function Skeleton({ className, style }: { className?: string; style?: CSSProperties }) {
  return <div aria-hidden="true" className={`zentia-skeleton rounded-xl bg-surface-secondary ${className ?? ''}`} style={style} />;
}

export function SkeletonRow({ height = 64 }: { height?: number }) {
  return <Skeleton className="mb-2 w-full" style={{ height }} />;
}
