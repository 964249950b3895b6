import { createFileRoute } from '@tanstack/react-router';
import { LoginScreen } from '../../core/auth/screens/LoginScreen';

export const Route = createFileRoute('/(auth)/login')({ component: LoginScreen });
