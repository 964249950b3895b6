import type { ReactNode } from 'react';

/** The centred column of the sign-in screens; the build's prerendered sign-in screen draws the same one. */
export function AuthFrame({ children }: { children: ReactNode }) {
  return (
    <div className="flex h-full w-full flex-1 overflow-y-auto bg-surface">
      <div className="m-auto w-full max-w-[420px] px-6 py-10">{children}</div>
    </div>
  );
}
