import { createFileRoute } from '@tanstack/react-router';
import { LocaleSettingsScreen } from '../../../account/settings/LocaleSettingsScreen';

export const Route = createFileRoute('/(pages)/settings/locale')({ component: LocaleSettingsScreen });
