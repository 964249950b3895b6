import { createFileRoute, Outlet } from '@tanstack/react-router';
import { AuthFrame } from '../../core/auth/screens/AuthFrame';

function AuthLayout() {
  return (
    <AuthFrame>
      <Outlet />
    </AuthFrame>
  );
}

export const Route = createFileRoute('/(auth)')({ component: AuthLayout });
