import { createFileRoute } from '@tanstack/react-router';
import { SupportListScreen } from '../../../account/support/screens/SupportListScreen';

export const Route = createFileRoute('/(pages)/support/')({ component: SupportListScreen });
