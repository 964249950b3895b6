import { useNavigate } from '@tanstack/react-router';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Button, FilterPills, Icon, SectionState } from '../../../core/components';
import { FullPage } from '../../../core/layout';
import { PagedList } from '../../../core/list';
import { CareIcon } from '../../reviews/components/CareIcon';
import { SupportTicketCard } from '../components/SupportTicketCard';
import { useInfiniteSupportTickets, useTicketOpener } from '../support.queries';
import type { TicketStatus } from '../support.records';

const STATUSES: readonly TicketStatus[] = ['open', 'closed'];

/** The tickets by status, newest activity first, with the way to a new ticket. */
export function SupportListScreen() {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const [status, setStatus] = useState<TicketStatus>('open');
  const query = useInfiniteSupportTickets(status);
  const total = query.data?.pages[0]?.meta.total ?? 0;
  const newTicket = () => void navigate({ to: '/support/new' });
  const openTicket = useTicketOpener((uuid) => void navigate({ to: '/support/$uuid', params: { uuid } }));

  const actions = (
    <button
      type="button"
      aria-label={t('support.newTicket')}
      onClick={newTicket}
      className="flex h-10 w-10 items-center justify-center rounded-full text-ink hover:bg-surface-secondary focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary"
    >
      <Icon name="plus" size={22} />
    </button>
  );

  const chat = <CareIcon name="message-circle" size={22} className="mb-1 text-ink-secondary" />;
  const empty =
    status === 'open' ? (
      <SectionState iconElement={chat} title={t('support.empty.openTitle')} description={t('support.empty.openDescription')} actionLabel={t('support.newTicket')} onActionPress={newTicket} />
    ) : (
      <SectionState iconElement={chat} title={t('support.empty.closedTitle')} description={t('support.empty.closedDescription')} />
    );

  return (
    <FullPage title={t('support.title')} fallback="/more" actions={actions}>
      <div className="flex h-full min-h-0 flex-col">
        <div className="mx-auto flex w-full max-w-2xl min-h-0 flex-1 flex-col gap-3 pt-4">
          <p className="px-6 text-sm text-ink-secondary">{t('support.subtitle')}</p>
          {/* A row that scrolls sideways has no minimum height of its own: keep it from being squeezed. */}
          <div className="shrink-0">
            <FilterPills
              value={status}
              options={STATUSES.map((id) => ({ id, label: t(`support.filter.${id}`), count: id === status ? total : null }))}
              onChange={setStatus}
              label={t('support.title')}
            />
          </div>
          <div className="min-h-0 flex-1">
            {query.data === undefined && query.isError ? (
              <div className="px-6">
                <SectionState icon="alert-triangle" title={t('common.error')} description={t('support.error.description')} actionLabel={t('common.retry')} onActionPress={() => void query.refetch()} />
              </div>
            ) : (
              <PagedList
                query={query}
                rowKey={(ticket) => ticket.uuid}
                renderRow={(ticket) => (
                  <div className="pb-2">
                    <SupportTicketCard ticket={ticket} onPress={openTicket} />
                  </div>
                )}
                empty={<div className="px-6">{empty}</div>}
                estimateRowHeight={120}
                skeletonRows={3}
                skeletonHeight={108}
                label={t('support.title')}
                className="px-6 pb-8"
              />
            )}
          </div>
        </div>
        <div className="border-t border-line bg-surface px-6 py-3">
          <div className="mx-auto max-w-2xl">
            <Button label={t('support.newTicket')} icon="plus" onPress={newTicket} />
          </div>
        </div>
      </div>
    </FullPage>
  );
}
