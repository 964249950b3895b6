import { useTranslation } from 'react-i18next';
import { SectionState } from '../../core/components';
import { FullPage } from '../../core/layout';
import { useCustomDomain, useZentiaSubdomain } from './domain.api';
import { CustomDomainCard } from './CustomDomainCard';
import { SubdomainCard } from './SubdomainCard';

/** The organizer's public addresses: the service subdomain and a custom domain. */
export function DomainScreen() {
  const { t } = useTranslation();
  const subdomain = useZentiaSubdomain();
  const custom = useCustomDomain();
  const bothFailed = !subdomain.data && subdomain.isError && !custom.data && custom.isError;
  return (
    <FullPage title={t('settings.domainRow')} fallback="/settings">
      <div className="mx-auto flex w-full max-w-[760px] flex-col gap-5 px-6 py-6">
        <p className="text-sm text-ink-secondary">{t('domainPage.intro')}</p>
        {bothFailed ? (
          <SectionState
            icon="alert-triangle"
            title={t('common.error')}
            description={t('domainPage.loadError')}
            actionLabel={t('common.retry')}
            onActionPress={() => {
              void subdomain.refetch();
              void custom.refetch();
            }}
          />
        ) : (
          <>
            <SubdomainCard />
            <CustomDomainCard publicHost={subdomain.data?.public_host ?? ''} />
          </>
        )}
      </div>
    </FullPage>
  );
}
