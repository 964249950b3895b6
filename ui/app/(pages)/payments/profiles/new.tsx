import { createFileRoute } from '@tanstack/react-router';
import { NewProfileScreen } from '../../../../payments/profiles/NewProfileScreen';

export const Route = createFileRoute('/(pages)/payments/profiles/new')({ component: NewProfileScreen });
