import { createFileRoute } from '@tanstack/react-router';
import { ForgotPasswordScreen } from '../../core/auth/screens/ForgotPasswordScreen';

export const Route = createFileRoute('/(auth)/forgot-password')({ component: ForgotPasswordScreen });
