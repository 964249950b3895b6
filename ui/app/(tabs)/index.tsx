import { createFileRoute } from '@tanstack/react-router';

export const Route = createFileRoute('/(tabs)/')({ component: () => <div>home</div> });
