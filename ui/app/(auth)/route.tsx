import { createFileRoute, Outlet } from '@tanstack/react-router';

export const Route = createFileRoute('/(auth)')({ component: () => <div>auth<Outlet /></div> });
