import { createFileRoute } from '@tanstack/react-router';
import { useTranslation } from 'react-i18next';
import { FullPage } from '../../../core/layout';
import { OrderDetailView } from '../../../sales/orders/screens/OrderDetailView';

// A wide orders list shows the order beside it; this page is the order opened on its own.
function OrderPage() {
  const { t } = useTranslation();
  const { signature } = Route.useParams();
  return (
    <FullPage title={t('orderDetail.pageTitle')} fallback="/orders">
      <OrderDetailView key={signature} signature={signature} />
    </FullPage>
  );
}

export const Route = createFileRoute('/(pages)/orders/$signature')({ component: OrderPage });
