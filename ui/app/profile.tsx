import { createFileRoute } from '@tanstack/react-router';
import { ScreenPlaceholder } from '../core/layout';

function ProfileScreen() {
  return (
    <div className="h-full w-full flex-1 overflow-y-auto">
      <ScreenPlaceholder titleKey="more.profile" />
    </div>
  );
}

export const Route = createFileRoute('/profile')({ component: ProfileScreen });
