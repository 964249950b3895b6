import { createFileRoute, Outlet } from '@tanstack/react-router';

export const Route = createFileRoute('/(tabs)')({ component: () => <div>tabs<Outlet /></div> });
