import { createFileRoute } from '@tanstack/react-router';
import { RegisterScreen } from '../../core/auth/screens/RegisterScreen';

export const Route = createFileRoute('/(auth)/register')({ component: RegisterScreen });
