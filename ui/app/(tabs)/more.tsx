import { createFileRoute } from '@tanstack/react-router';
import { MoreScreen } from '../../account/more/MoreScreen';

export const Route = createFileRoute('/(tabs)/more')({ component: MoreScreen });
