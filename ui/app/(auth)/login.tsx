import { createFileRoute } from '@tanstack/react-router';
import { useTranslation } from 'react-i18next';
import { BrandMark } from '../../core/layout';

function LoginScreen() {
  const { t } = useTranslation();
  return (
    <div className="flex flex-col items-start gap-3">
      <BrandMark size={56} withWordmark={false} />
      <h1 className="text-[28px] font-bold leading-tight text-ink">{t('auth.login.title')}</h1>
      <p className="text-base text-ink-secondary">{t('auth.login.subtitle')}</p>
    </div>
  );
}

export const Route = createFileRoute('/(auth)/login')({ component: LoginScreen });
