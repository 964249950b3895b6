import { createFileRoute, Outlet } from '@tanstack/react-router';

function AuthLayout() {
  return (
    <div className="flex h-full w-full flex-1 overflow-y-auto bg-surface">
      <div className="m-auto w-full max-w-[420px] px-6 py-10">
        <Outlet />
      </div>
    </div>
  );
}

export const Route = createFileRoute('/(auth)')({ component: AuthLayout });
