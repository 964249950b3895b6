import { useNavigate } from '@tanstack/react-router';
import { useTranslation } from 'react-i18next';
import { SectionState, SkeletonRow, StatusBadge } from '../../core/components';
import { Icon } from '../../core/components';
import { PaymentIcon } from '../components/PaymentIcon';
import { usePaymentProfileMethods } from '../payments.queries';
import type { PaymentProfile } from '../payments.records';
import { methodBadge, methodDescription, methodState, methodTitle } from './methodRules';

export function MethodsTab({ profile }: { profile: PaymentProfile }) {
  const { t, i18n } = useTranslation();
  const navigate = useNavigate();
  const query = usePaymentProfileMethods(profile.id);

  if (query.isPending) return <div>{[0, 1].map((i) => <SkeletonRow key={i} height={88} />)}</div>;
  if (!query.data)
    return <SectionState icon="alert-triangle" title={t('common.error')} actionLabel={t('common.retry')} onActionPress={() => void query.refetch()} />;
  if (query.data.length === 0)
    return (
      <SectionState
        iconElement={<PaymentIcon name="credit-card" size={22} className="mb-1 text-ink-secondary" />}
        title={t('paymentProfiles.methods.noMethods')}
        description={profile.country ? null : t('paymentProfiles.methods.selectCountryFirst')}
      />
    );

  return (
    <div className="flex flex-col gap-2">
      <h3 className="text-base font-semibold text-ink">{t('paymentProfiles.methods.title')}</h3>
      <ul className="flex flex-col gap-2">
        {query.data.map((method) => {
          const badge = methodBadge(methodState(method));
          const description = methodDescription(method, i18n.language);
          return (
            <li key={method.id}>
              <button
                type="button"
                onClick={() =>
                  void navigate({
                    to: '/payments/profiles/$id/methods/$methodId',
                    params: { id: String(profile.id), methodId: String(method.id) },
                  })
                }
                className="flex w-full items-start gap-3 rounded-2xl border border-line bg-surface p-4 text-left hover:bg-surface-secondary focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary"
              >
                <PaymentIcon name="credit-card" size={20} className="mt-0.5 shrink-0 text-ink-secondary" />
                <div className="min-w-0 flex-1">
                  <div className="flex items-center gap-2">
                    <p className="min-w-0 flex-1 truncate text-base font-semibold text-ink">{methodTitle(method, i18n.language)}</p>
                    {badge && <StatusBadge tone={badge.tone} label={t(badge.key)} />}
                  </div>
                  {description && <p className="line-clamp-2 text-sm text-ink-secondary">{description}</p>}
                  <p className="mt-1 flex items-center gap-1 text-sm font-semibold text-primary">
                    {t(method.is_connected ? 'paymentProfiles.methods.manage' : 'paymentProfiles.methods.connect')}
                    <Icon name="chevron-right" size={16} />
                  </p>
                </div>
              </button>
            </li>
          );
        })}
      </ul>
    </div>
  );
}
