import { createFileRoute } from '@tanstack/react-router';
import { NewCustomMethodScreen } from '../../../../payments/custom/CustomMethodScreens';

export const Route = createFileRoute('/(pages)/payments/custom-methods/new')({ component: NewCustomMethodScreen });
