import { createFileRoute } from '@tanstack/react-router';
import { PaymentsScreen } from '../../../payments/screens/PaymentsScreen';

export const Route = createFileRoute('/(pages)/payments/')({ component: PaymentsScreen });
