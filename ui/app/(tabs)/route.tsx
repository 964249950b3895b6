import { createFileRoute, Outlet } from '@tanstack/react-router';
import { MainLayout } from '../../core/layout';

function TabsLayout() {
  return (
    <MainLayout>
      <Outlet />
    </MainLayout>
  );
}

export const Route = createFileRoute('/(tabs)')({ component: TabsLayout });
