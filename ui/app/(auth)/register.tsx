import { createFileRoute } from '@tanstack/react-router';
import { useTranslation } from 'react-i18next';

function RegisterScreen() {
  const { t } = useTranslation();
  return (
    <div className="flex flex-col items-start gap-3">
      <h1 className="text-[28px] font-bold leading-tight text-ink">{t('auth.register.title')}</h1>
      <p className="text-base text-ink-secondary">{t('auth.register.subtitle')}</p>
    </div>
  );
}

export const Route = createFileRoute('/(auth)/register')({ component: RegisterScreen });
