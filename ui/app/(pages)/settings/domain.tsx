import { createFileRoute } from '@tanstack/react-router';
import { DomainScreen } from '../../../account/domain/DomainScreen';

export const Route = createFileRoute('/(pages)/settings/domain')({ component: DomainScreen });
