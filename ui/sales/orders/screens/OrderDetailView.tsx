import { useNavigate } from '@tanstack/react-router';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { errorText } from '../../../core/api';
import { Button, Icon, SectionState, Spinner, useConfirmDialog } from '../../../core/components';
import { formatOrderMoney, formatRelativeTime, formatShortDateTime } from '../../../core/format';
import { toast } from '../../../core/toast';
import { SalesIcon } from '../../components/SalesIcon';
import { downloadTicketPdf } from '../downloadTicketPdf';
import { buildTicketRows, orderBuyerInitials, ticketBreakdown, type TicketRow } from '../orderDetailRows';
import { resolveOrderStatusKey } from '../orderStatus';
import { OrderStatusBadge } from '../OrderStatusBadge';
import { useOrderDetail, useOrderStatuses, useSendTicketEmail, useUpdateOrderStatus } from '../orders.queries';
import type { OrderDetail, OrderStatusRecord } from '../orders.records';
import { OrderStatusPicker } from '../components/OrderStatusPicker';

const iconButton =
  'flex h-10 w-10 shrink-0 items-center justify-center rounded-full text-ink hover:bg-surface-secondary disabled:opacity-40 focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary';

function TicketRowView({
  row,
  emailBusy,
  downloadBusy,
  downloadBlocked,
  onEmail,
  onDownload,
}: {
  row: TicketRow;
  emailBusy: boolean;
  downloadBusy: boolean;
  downloadBlocked: boolean;
  onEmail: () => void;
  onDownload: () => void;
}) {
  const { t } = useTranslation();
  const price = formatOrderMoney(row.price, row.currencyCode, row.currencySymbol);
  const label = row.code ?? row.name;
  return (
    <li className="flex items-center gap-3 rounded-2xl border border-line p-3" data-ticket={row.code ?? ''}>
      <div className="flex min-w-0 flex-1 flex-col gap-0.5">
        <span className="truncate font-mono text-sm font-semibold text-ink">{label}</span>
        <span className="truncate text-xs text-ink-secondary">{[row.name, price].filter((p) => p !== '').join(' · ')}</span>
        {row.checkedInAt ? (
          <span className="flex items-center gap-1 text-xs text-[#0F6E56]">
            <Icon name="check" size={14} />
            {t('orderDetail.checkinUsed', { time: formatShortDateTime(row.checkedInAt) })}
          </span>
        ) : (
          <span className="flex items-center gap-1 text-xs text-ink-secondary">
            <Icon name="clock" size={14} />
            {t('orderDetail.checkinUnused')}
          </span>
        )}
      </div>
      <button type="button" className={iconButton} aria-label={t('orderDetail.emailTicket', { code: label })} disabled={emailBusy} onClick={onEmail}>
        {emailBusy ? <Spinner size={18} /> : <Icon name="mail" size={18} />}
      </button>
      <button
        type="button"
        className={iconButton}
        aria-label={t('orderDetail.downloadTicket', { code: label })}
        disabled={!row.pdfUrl || downloadBusy}
        onClick={() => {
          if (!downloadBlocked) onDownload();
        }}
      >
        {downloadBusy ? <Spinner size={18} /> : <SalesIcon name="download" size={18} />}
      </button>
    </li>
  );
}

function OrderBody({ signature, order, refetching }: { signature: string; order: OrderDetail; refetching: boolean }) {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const statuses = useOrderStatuses();
  const updateStatus = useUpdateOrderStatus(signature);
  const sendEmail = useSendTicketEmail(signature);
  const { confirm, dialog } = useConfirmDialog();
  const [pickerOpen, setPickerOpen] = useState(false);
  const [submittingId, setSubmittingId] = useState<number | null>(null);
  const [emailing, setEmailing] = useState<ReadonlySet<number>>(new Set());
  const [downloadingKey, setDownloadingKey] = useState<string | null>(null);
  const [bulkDownload, setBulkDownload] = useState(false);

  const rows = buildTicketRows(order);
  const breakdown = ticketBreakdown(order);
  const buyer = order.buyer ?? {};
  const name = (buyer.name || order.user_name || '').trim() || '—';
  const email = buyer.email || order.user_email || null;
  const phone = buyer.phone || order.user_phone || null;
  const money = (amount: number) => formatOrderMoney(amount, order.currency_code, order.currency_symbol);
  const subline = [formatShortDateTime(order.created_at), order.payment_method?.title?.trim() ?? ''].filter((p) => p !== '').join(' · ');

  const changeTo = (status: OrderStatusRecord) => {
    setSubmittingId(status.id);
    updateStatus.mutate(status.id, {
      onSuccess: () => {
        setPickerOpen(false);
        toast.show({ type: 'success', text1: t('orderDetail.toast.statusChangedTitle'), text2: t('orderDetail.toast.statusChangedBody') });
      },
      onError: (error) =>
        toast.show({ type: 'error', text1: t('orderDetail.toast.statusFailedTitle'), text2: errorText(error, t('orderDetail.toast.statusFailedBody')) }),
      onSettled: () => setSubmittingId(null),
    });
  };
  const pickStatus = (status: OrderStatusRecord) => {
    if (status.id === order.status_id) {
      setPickerOpen(false);
      return;
    }
    const key = resolveOrderStatusKey(status.id, status.name);
    // Refunds and cancellations void the tickets: asked once more before they are sent.
    if (key === 'refunded' || key === 'cancelled') {
      confirm({
        title: t(`orderDetail.confirm.${key}Title`),
        message: t(`orderDetail.confirm.${key}Body`, { number: order.number }),
        buttons: [
          { text: t('common.cancel'), style: 'cancel' },
          { text: t(`orderDetail.confirm.${key}Action`), style: 'destructive', onPress: () => changeTo(status) },
        ],
      });
      return;
    }
    changeTo(status);
  };

  // mutateAsync, not mutate: the callbacks of mutate run only for the latest of calls made at once.
  const emailItem = async (orderItemId: number): Promise<boolean> => {
    setEmailing((s) => new Set(s).add(orderItemId));
    try {
      await sendEmail.mutateAsync({ orderItemId });
      return true;
    } catch {
      return false;
    } finally {
      setEmailing((s) => {
        const next = new Set(s);
        next.delete(orderItemId);
        return next;
      });
    }
  };
  const emailRow = async (orderItemId: number) => {
    setEmailing((s) => new Set(s).add(orderItemId));
    try {
      await sendEmail.mutateAsync({ orderItemId });
      toast.show({ type: 'success', text1: t('orderDetail.toast.emailSentTitle'), text2: t('orderDetail.toast.emailSentBody') });
    } catch (error) {
      toast.show({ type: 'error', text1: t('orderDetail.toast.emailFailedTitle'), text2: errorText(error, t('orderDetail.toast.emailFailedBody')) });
    } finally {
      setEmailing((s) => {
        const next = new Set(s);
        next.delete(orderItemId);
        return next;
      });
    }
  };
  const emailAll = async () => {
    const ids = [...new Set((order.tickets ?? []).map((g) => g.order_item_id))];
    if (ids.length === 0) {
      toast.show({ type: 'info', text1: t('orderDetail.toast.pdfUnavailableTitle'), text2: t('orderDetail.toast.pdfUnavailableBody') });
      return;
    }
    const results = await Promise.all(ids.map(emailItem));
    const sent = results.filter(Boolean).length;
    if (sent === ids.length) toast.show({ type: 'success', text1: t('orderDetail.toast.emailSentTitle'), text2: t('orderDetail.toast.emailSentBody') });
    else if (sent === 0) toast.show({ type: 'error', text1: t('orderDetail.toast.emailFailedTitle'), text2: t('orderDetail.toast.emailFailedBody') });
    else toast.show({ type: 'info', text1: t('orderDetail.toast.emailPartialTitle'), text2: t('orderDetail.toast.emailPartialBody', { sent, total: ids.length }) });
  };

  const downloadFailed = (error: unknown) =>
    toast.show({ type: 'error', text1: t('orderDetail.toast.downloadFailedTitle'), text2: errorText(error, t('orderDetail.toast.downloadFailedBody')) });
  const downloadRow = async (key: string, orderItemId: number, url: string | null, hint: string | null) => {
    if (downloadingKey !== null || bulkDownload) return;
    setDownloadingKey(key);
    try {
      await downloadTicketPdf(signature, orderItemId, url, hint);
    } catch (error) {
      downloadFailed(error);
    } finally {
      setDownloadingKey(null);
    }
  };
  const downloadAll = async () => {
    const groups = (order.tickets ?? []).filter((g) => g.pdf_url);
    if (groups.length === 0) {
      toast.show({ type: 'info', text1: t('orderDetail.toast.pdfUnavailableTitle'), text2: t('orderDetail.toast.pdfUnavailableBody') });
      return;
    }
    if (groups.length === 1) {
      const g = groups[0]!;
      const row = rows.find((r) => r.orderItemId === g.order_item_id);
      await downloadRow(row?.key ?? `item-${g.order_item_id}`, g.order_item_id, g.pdf_url ?? null, g.codes?.[0] ?? g.name ?? null);
      return;
    }
    setBulkDownload(true);
    try {
      for (const g of groups) await downloadTicketPdf(signature, g.order_item_id, g.pdf_url ?? null, g.name ?? null);
    } catch (error) {
      downloadFailed(error);
    } finally {
      setBulkDownload(false);
    }
  };

  const eventName = order.event?.name?.trim() ?? '';
  return (
    <div className="flex flex-col gap-5">
      <div className="flex items-start justify-between gap-3">
        <div className="flex min-w-0 flex-col gap-1">
          <span className="text-xs font-semibold uppercase tracking-wide text-ink-secondary">{t('orderDetail.headerKicker')}</span>
          <h2 className="text-3xl font-bold text-ink">#{order.number}</h2>
          {subline !== '' && <p className="text-sm text-ink-secondary">{subline}</p>}
          <button type="button" onClick={() => setPickerOpen(true)} className="flex items-center gap-1.5 self-start text-sm font-semibold text-primary hover:underline">
            <SalesIcon name="edit-2" size={14} />
            {t('orderDetail.changeStatus')}
          </button>
        </div>
        <button type="button" onClick={() => setPickerOpen(true)} aria-label={t('orderDetail.changeStatus')} data-testid="order-status">
          <OrderStatusBadge statusId={order.status_id} statusName={order.status_name} />
        </button>
      </div>

      <button
        type="button"
        disabled={!order.participant_key}
        onClick={() => order.participant_key && void navigate({ to: '/buyers/$key', params: { key: order.participant_key } })}
        aria-label={order.participant_key ? t('orderDetail.openBuyer', { name }) : undefined}
        className="flex items-center gap-3 rounded-2xl bg-surface-secondary p-4 text-left enabled:hover:bg-line"
      >
        <span className="flex h-12 w-12 shrink-0 items-center justify-center rounded-full bg-primary text-base font-semibold text-white">
          {orderBuyerInitials(name, email)}
        </span>
        <span className="flex min-w-0 flex-1 flex-col">
          <span className="truncate font-semibold text-ink">{name}</span>
          {email && <span className="truncate text-sm text-ink-secondary">{email}</span>}
          {phone && <span className="truncate text-sm text-ink-secondary">{phone}</span>}
        </span>
        {order.participant_key && <Icon name="chevron-right" size={18} />}
      </button>

      {order.event && (
        <button
          type="button"
          onClick={() => order.event?.uuid && void navigate({ to: '/events/$uuid', params: { uuid: order.event.uuid } })}
          className="flex items-center gap-3 rounded-2xl border border-line p-4 text-left hover:bg-surface-secondary"
        >
          <span className="flex h-12 w-12 shrink-0 items-center justify-center rounded-xl bg-primary-tint text-lg font-bold text-primary">
            {eventName !== '' ? Array.from(eventName)[0]!.toUpperCase() : '·'}
          </span>
          <span className="flex min-w-0 flex-1 flex-col">
            <span className="truncate font-semibold text-ink">{eventName}</span>
            {order.event.calendar_starts_at && <span className="text-sm text-ink-secondary">{formatShortDateTime(order.event.calendar_starts_at)}</span>}
          </span>
          <Icon name="chevron-right" size={18} />
        </button>
      )}

      <section className="flex flex-col gap-2">
        <h3 className="text-base font-semibold text-ink">{t('orderDetail.ticketsSection', { count: order.tickets_count ?? 0 })}</h3>
        {rows.length === 0 ? (
          <SectionState icon="tag" title={t('orderDetail.noTicketsTitle')} description={t('orderDetail.noTicketsDescription')} />
        ) : (
          <ul className="flex flex-col gap-2">
            {rows.map((row) => (
              <TicketRowView
                key={row.key}
                row={row}
                emailBusy={emailing.has(row.orderItemId)}
                downloadBusy={downloadingKey === row.key}
                downloadBlocked={downloadingKey !== null || bulkDownload}
                onEmail={() => void emailRow(row.orderItemId)}
                onDownload={() => void downloadRow(row.key, row.orderItemId, row.pdfUrl, row.code ?? row.name)}
              />
            ))}
          </ul>
        )}
      </section>

      <div className="flex items-end justify-between rounded-2xl bg-surface-secondary p-4">
        <div className="flex flex-col">
          <span className="text-sm text-ink-secondary">{t('orderDetail.totalsLabel')}</span>
          {breakdown && <span className="text-xs text-ink-secondary">{`${breakdown.count} × ${money(breakdown.price)}`}</span>}
        </div>
        <span className="text-2xl font-bold text-ink" data-testid="order-total">
          {money(order.amount_total ?? 0)}
        </span>
      </div>

      <div className="flex gap-3">
        <div className="flex-1">
          <Button label={t('orderDetail.sendEmail')} variant="secondary" icon="mail" iconColor="currentColor" loading={emailing.size > 0} onPress={() => void emailAll()} />
        </div>
        <div className="flex-1">
          <Button label={t('orderDetail.downloadPdf')} loading={bulkDownload} onPress={() => void downloadAll()} />
        </div>
      </div>
      {refetching && <p className="text-xs text-ink-secondary">{`${t('common.loading')} · ${formatRelativeTime(order.created_at)}`}</p>}

      {pickerOpen && (
        <OrderStatusPicker
          statuses={statuses.data ?? []}
          currentStatusId={order.status_id}
          loading={statuses.isLoading}
          submitting={updateStatus.isPending}
          submittingId={submittingId}
          onSelect={pickStatus}
          onClose={() => setPickerOpen(false)}
        />
      )}
      {dialog}
    </div>
  );
}

/** One order: status, buyer, event, tickets with their PDFs and e-mails, and the total. */
export function OrderDetailView({ signature, onBack, embedded = false }: { signature: string; onBack?: () => void; embedded?: boolean }) {
  const { t } = useTranslation();
  const detail = useOrderDetail(signature);
  let body;
  if (detail.data === undefined && detail.isLoading) {
    body = (
      <div className="flex justify-center py-10" role="status" aria-label={t('common.loading')}>
        <Spinner size={28} />
      </div>
    );
  } else if (!detail.data || signature === '') {
    body = (
      <SectionState
        icon="alert-triangle"
        title={t('common.error')}
        description={t('orderDetail.error.description')}
        actionLabel={t('common.retry')}
        onActionPress={() => void detail.refetch()}
      />
    );
  } else {
    body = <OrderBody signature={signature} order={detail.data} refetching={detail.isFetching && !detail.isLoading} />;
  }
  return (
    <div className={`mx-auto flex w-full max-w-2xl flex-col gap-4 ${embedded ? 'p-6' : 'p-4 desktop:p-6'}`} data-testid="order-detail">
      {onBack && !embedded && (
        <button type="button" aria-label={t('common.back')} onClick={onBack} className={iconButton}>
          <Icon name="arrow-left" size={22} />
        </button>
      )}
      {body}
    </div>
  );
}
