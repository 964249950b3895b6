import { useNavigate } from '@tanstack/react-router';
import { useTranslation } from 'react-i18next';
import { Icon, SkeletonRow, StatusBadge } from '../../core/components';
import { InfoBox } from '../components/InfoBox';
import { PaymentIcon } from '../components/PaymentIcon';
import { usePaymentProfilePages } from '../payments.queries';
import { LEGAL_DOCUMENT_TYPES, type PaymentProfile } from '../payments.records';
import { DOCUMENT_HELP_KEYS, DOCUMENT_LABEL_KEYS, indexDocuments, isDocumentComplete } from './documentRules';

export function DocumentsTab({ profile }: { profile: PaymentProfile }) {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const query = usePaymentProfilePages(profile.id);
  const byType = indexDocuments(query.data);

  return (
    <div className="flex flex-col gap-3">
      <h3 className="text-base font-semibold text-ink">{t('paymentProfiles.documents.title')}</h3>
      <InfoBox text={t('paymentProfiles.documents.help.intro')} />
      {query.isPending ? (
        [0, 1, 2].map((i) => <SkeletonRow key={i} />)
      ) : (
        <ul className="flex flex-col gap-2">
          {LEGAL_DOCUMENT_TYPES.map((type) => {
            const summary = byType[type];
            const complete = isDocumentComplete(summary);
            return (
              <li key={type}>
                <button
                  type="button"
                  onClick={() => void navigate({ to: '/payments/profiles/$id/documents/$type', params: { id: String(profile.id), type } })}
                  className="flex w-full flex-col gap-1.5 rounded-2xl border border-line bg-surface p-4 text-left hover:bg-surface-secondary focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary"
                >
                  <div className="flex w-full items-center gap-3">
                    <PaymentIcon
                      name={complete ? 'check-circle' : 'circle'}
                      size={20}
                      className={complete ? 'shrink-0 text-[#0F6E56]' : 'shrink-0 text-ink-tertiary'}
                    />
                    <div className="min-w-0 flex-1">
                      <p className="text-base font-semibold text-ink">{t(DOCUMENT_LABEL_KEYS[type])}</p>
                      {complete && summary?.title && <p className="truncate text-sm text-ink-secondary">{summary.title}</p>}
                    </div>
                    <StatusBadge
                      tone={complete ? 'success' : 'warning'}
                      label={t(complete ? 'paymentProfiles.documents.completed' : 'paymentProfiles.documents.create')}
                    />
                    <Icon name="chevron-right" size={18} className="shrink-0 text-ink-tertiary" />
                  </div>
                  <p className="text-xs text-ink-secondary">{t(DOCUMENT_HELP_KEYS[type])}</p>
                </button>
              </li>
            );
          })}
        </ul>
      )}
    </div>
  );
}
