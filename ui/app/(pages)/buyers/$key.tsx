import { createFileRoute } from '@tanstack/react-router';
import { useTranslation } from 'react-i18next';
import { FullPage } from '../../../core/layout';
import { BuyerDetailView } from '../../../sales/buyers/screens/BuyerDetailView';

function BuyerPage() {
  const { t } = useTranslation();
  // The router hands the key decoded; a key that is not valid percent-encoding arrives as typed.
  const { key } = Route.useParams();
  return (
    <FullPage title={t('buyerDetail.pageTitle')} fallback="/buyers">
      <BuyerDetailView key={key} participantKey={key} />
    </FullPage>
  );
}

export const Route = createFileRoute('/(pages)/buyers/$key')({ component: BuyerPage });
