import { useNavigate } from '@tanstack/react-router';
import { useTranslation } from 'react-i18next';
import { Button, SectionState, SkeletonRow, StatusBadge } from '../../core/components';
import { PaymentIcon } from '../components/PaymentIcon';
import { PROFILES_LIST_PARAMS, usePaymentProfiles } from '../payments.queries';
import type { PaymentProfile } from '../payments.records';
import { missingDocumentsCount, profileStatus, profileSubtitle } from './profileFormRules';

export function ProfilesList() {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const query = usePaymentProfiles(PROFILES_LIST_PARAMS);
  const create = () => void navigate({ to: '/payments/profiles/new' });

  let body;
  if (query.isPending) body = [0, 1, 2].map((i) => <SkeletonRow key={i} height={96} />);
  else if (query.isError && !query.data)
    body = (
      <SectionState
        icon="alert-triangle"
        title={t('common.error')}
        description={t('paymentProfiles.notFound')}
        actionLabel={t('common.retry')}
        onActionPress={() => void query.refetch()}
      />
    );
  else if (query.data.data.length === 0)
    body = (
      <SectionState
        iconElement={<PaymentIcon name="file-text" size={22} className="mb-1 text-ink-secondary" />}
        title={t('paymentProfiles.noProfiles')}
        description={t('paymentProfiles.noProfilesDescription')}
        actionLabel={t('paymentProfiles.createFirst')}
        onActionPress={create}
      />
    );
  else
    body = (
      <>
        {typeof query.data.meta?.total === 'number' && (
          <p className="text-sm text-ink-secondary">{t('paymentProfiles.total', { total: query.data.meta.total })}</p>
        )}
        <ul className="flex flex-col gap-2">
          {query.data.data.map((profile) => (
            <li key={profile.id}>
              <ProfileCard profile={profile} onOpen={() => void navigate({ to: '/payments/profiles/$id', params: { id: String(profile.id) } })} />
            </li>
          ))}
        </ul>
      </>
    );

  return (
    <div className="flex flex-col gap-3">
      <Button variant="dark" icon="plus" label={t('paymentProfiles.create')} onPress={create} />
      {body}
    </div>
  );
}

function ProfileCard({ profile, onOpen }: { profile: PaymentProfile; onOpen: () => void }) {
  const { t } = useTranslation();
  const status = profileStatus(profile.computed_status);
  const active = profile.connections_summary?.active ?? 0;
  const missing = missingDocumentsCount(profile);
  return (
    <button
      type="button"
      onClick={onOpen}
      className="flex w-full flex-col gap-2 rounded-2xl border border-line bg-surface p-4 text-left hover:bg-surface-secondary focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary"
    >
      <div className="flex w-full items-start gap-3">
        <div className="min-w-0 flex-1">
          <p className="line-clamp-2 text-base font-semibold text-ink">{profile.legal_name}</p>
          <p className="text-sm text-ink-secondary">{profileSubtitle(profile)}</p>
        </div>
        <StatusBadge tone={status.tone} label={t(status.key)} />
      </div>
      <div className="flex items-center gap-4 text-sm text-ink-secondary">
        <span className="flex items-center gap-1.5">
          <PaymentIcon name="credit-card" size={16} />
          {active > 0 ? `${active} ${t('paymentProfiles.active')}` : t('paymentProfiles.noMethods')}
        </span>
        <span className="flex items-center gap-1.5">
          <PaymentIcon name="file-text" size={16} />
          {`${profile.pages_summary?.completed ?? 0}/${profile.pages_summary?.total ?? 0}`}
        </span>
      </div>
      {missing > 0 && <p className="text-sm font-medium text-[#854F0B]">{t('paymentProfiles.missingDocs', { count: missing })}</p>}
    </button>
  );
}
