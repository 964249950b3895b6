import { useTranslation } from 'react-i18next';
import { Icon, SectionState, Skeleton, Spinner, StatusBadge } from '../../core/components';
import { currentLanguage } from '../../core/i18n';
import { formatEventDateTime, formatNumber, formatOrderMoney } from '../../core/format';
import { toast } from '../../core/toast';
import { avatarColors, eventInitial } from '../avatarColors';
import { EventIcon } from '../components/EventIcon';
import { QuickAction } from '../components/QuickAction';
import { StatCard } from '../components/StatCard';
import { CONTACT_KINDS, contactLink, copyText, normalizeLink, openExternal, pathWithQuery, useOpenPath, type ContactKind } from '../../core/links';
import { useEventDetail, useEventTicketCategories } from '../events.queries';
import type { Event, TicketCategory } from '../events.records';
import { DETAIL_STATUS_LABEL_KEYS, detailStatus, isEventPublished } from '../eventStatus';
import { categoryName, heroImage } from '../eventText';
import { DescriptionView, hasVisibleDescription } from '../description/DescriptionView';
import { LinkBox } from '../components/LinkBox';
import { VenueSummary } from '../venue/VenueSummary';

export interface EventDetailViewProps {
  uuid: string;
  /** Beside the list in the events tab, rather than in a page of its own. */
  embedded?: boolean;
}

const CONTACT_ICONS = { email: 'mail', phone: 'phone', website: 'globe', telegram: 'send', instagram: 'instagram' } as const;

function useOpenLink() {
  const { t } = useTranslation();
  return (url: string) => {
    openExternal(url).catch(() => toast.show({ type: 'error', text1: t('eventDetail.toast.openLinkFailedTitle') }));
  };
}

function Caption({ children }: { children: string }) {
  return <h2 className="mb-2 text-sm font-semibold uppercase tracking-wide text-ink-secondary">{children}</h2>;
}

function DetailSkeleton() {
  const { t } = useTranslation();
  return (
    <div role="status" aria-label={t('common.loading')} aria-busy="true" className="flex flex-col gap-3">
      <Skeleton className="!rounded-2xl" style={{ height: 176 }} />
      <Skeleton style={{ height: 24, width: '70%' }} />
      <Skeleton style={{ height: 14, width: '55%' }} />
      <div className="flex gap-3">
        <Skeleton className="flex-1" style={{ height: 90 }} />
        <Skeleton className="flex-1" style={{ height: 90 }} />
      </div>
      <Skeleton style={{ height: 64 }} />
      <Skeleton style={{ height: 64 }} />
      <div className="flex justify-center py-2">
        <Spinner size={24} />
      </div>
    </div>
  );
}

function Hero({ event }: { event: Event }) {
  const { t } = useTranslation();
  const colors = avatarColors(event.name);
  const image = heroImage(event.card_videos);
  const status = detailStatus(event);
  return (
    <div className="relative h-[176px] overflow-hidden rounded-2xl" style={{ backgroundColor: colors.background }}>
      {image ? (
        <>
          <img
            src={image}
            alt=""
            className="absolute inset-0 h-full w-full object-cover opacity-0 transition-opacity duration-150"
            onLoad={(e) => e.currentTarget.classList.replace('opacity-0', 'opacity-100')}
          />
          <span className="absolute inset-0 bg-black/[0.18]" aria-hidden="true" />
        </>
      ) : (
        <span
          aria-hidden="true"
          className="absolute -right-2 -top-10 select-none font-extrabold leading-none"
          style={{ fontSize: 160, letterSpacing: -6, color: colors.text, opacity: 0.18 }}
        >
          {eventInitial(event.name)}
        </span>
      )}
      <span className="absolute left-3 top-3">
        <StatusBadge tone={status.tone} label={t(DETAIL_STATUS_LABEL_KEYS[status.status])} />
      </span>
    </div>
  );
}

function Chips({ event }: { event: Event }) {
  const { t } = useTranslation();
  const chips: { icon: Parameters<typeof EventIcon>[0]['name']; text: string }[] = [];
  if (event.event_format === 'online') chips.push({ icon: 'video', text: t('eventDetail.attributes.online') });
  else if (event.event_format === 'offline') chips.push({ icon: 'map-pin', text: t('eventDetail.attributes.offline') });
  if ((event.age_limit ?? 0) > 0) chips.push({ icon: 'user', text: t('eventDetail.attributes.ageLimit', { age: event.age_limit }) });
  if (event.dog_friendly) chips.push({ icon: 'heart', text: t('eventDetail.attributes.dogFriendly') });
  if (event.is_international) chips.push({ icon: 'globe', text: t('eventDetail.attributes.international') });
  if (chips.length === 0) return null;
  return (
    <ul className="flex flex-wrap gap-2">
      {chips.map((chip) => (
        <li key={chip.text} className="flex items-center gap-1.5 rounded-full bg-surface-secondary px-3 py-1.5 text-sm text-ink">
          <EventIcon name={chip.icon} size={14} />
          {chip.text}
        </li>
      ))}
    </ul>
  );
}

function PublicLink({ url }: { url: string }) {
  const { t } = useTranslation();
  const open = useOpenLink();
  const copy = async () => {
    const copied = await copyText(normalizeLink(url));
    toast.show(copied ? { type: 'success', text1: t('eventDetail.publicLink.copied') } : { type: 'error', text1: t('events.copyFailed') });
  };
  return (
    <section>
      <Caption>{t('eventDetail.publicLink.title')}</Caption>
      <LinkBox text={url} copyLabel={t('eventDetail.publicLink.copy')} onCopy={() => void copy()} />
      <button
        type="button"
        onClick={() => open(normalizeLink(url))}
        className="mt-2 flex h-12 w-full items-center justify-center gap-2 rounded-2xl bg-primary px-4 text-base font-semibold text-white hover:opacity-90 focus-visible:outline focus-visible:outline-2 focus-visible:outline-offset-2 focus-visible:outline-primary"
      >
        <EventIcon name="external-link" size={18} />
        {t('eventDetail.publicLink.open')}
      </button>
    </section>
  );
}

function Contacts({ event }: { event: Event }) {
  const { t } = useTranslation();
  const open = useOpenLink();
  const rows = CONTACT_KINDS.flatMap((kind: ContactKind) => {
    const value = event.contacts?.[kind]?.trim() ?? '';
    return value === '' ? [] : [{ kind, value, link: contactLink(kind, value) }];
  });
  if (rows.length === 0) return null;
  return (
    <section>
      <Caption>{t('eventDetail.contacts.title')}</Caption>
      <ul className="flex flex-col gap-2">
        {rows.map((row) => (
          <li key={row.kind}>
            <button
              type="button"
              aria-label={t(`eventDetail.contacts.${row.kind}`)}
              onClick={() => {
                if (row.link) open(row.link);
              }}
              className="flex w-full items-center gap-3 rounded-2xl bg-surface-secondary px-4 py-3 text-left hover:bg-line focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary"
            >
              <EventIcon name={CONTACT_ICONS[row.kind]} size={18} className="shrink-0 text-ink-secondary" />
              <span className="min-w-0 flex-1 truncate text-sm text-ink">{row.value}</span>
              <EventIcon name="external-link" size={16} className="shrink-0 text-ink-tertiary" />
            </button>
          </li>
        ))}
      </ul>
    </section>
  );
}

function CategoryRow({ category, currency }: { category: TicketCategory; currency: string | null }) {
  const { t } = useTranslation();
  const name = categoryName(category.name, currentLanguage()) ?? t('eventDetail.noName');
  const price = category.price !== null && category.price !== undefined ? ` · ${formatOrderMoney(category.price, currency, null)}` : '';
  const sold = formatNumber(category.sold ?? 0);
  const soldLine =
    category.quantity !== null && category.quantity !== undefined
      ? t('eventDetail.categories.soldOf', { sold, total: formatNumber(category.quantity) })
      : t('eventDetail.categories.soldNoLimit', { sold });
  return (
    <li className="flex items-center gap-3 rounded-2xl bg-surface-secondary px-4 py-3">
      <span className="min-w-0 flex-1">
        <span className="block truncate text-sm font-semibold text-ink">
          {name}
          {price}
        </span>
        <span className="block text-xs text-ink-secondary">{soldLine}</span>
      </span>
      <span className="shrink-0 text-sm font-semibold text-[#0F6E56]">{formatOrderMoney(category.revenue ?? 0, currency, null)}</span>
    </li>
  );
}

function Categories({ uuid, currency }: { uuid: string; currency: string | null }) {
  const { t } = useTranslation();
  const categories = useEventTicketCategories(uuid);
  let body;
  if (categories.data === undefined && categories.isPending && categories.fetchStatus !== 'idle') {
    body = (
      <div aria-busy="true" className="flex flex-col gap-2">
        <Skeleton style={{ height: 64 }} />
        <Skeleton style={{ height: 64 }} />
      </div>
    );
  } else if (!categories.data || categories.data.length === 0) {
    body = <SectionState icon="tag" title={t('eventDetail.categories.empty')} />;
  } else {
    body = (
      <ul className="flex flex-col gap-2">
        {categories.data.map((category) => (
          <CategoryRow key={String(category.id)} category={category} currency={currency} />
        ))}
      </ul>
    );
  }
  return (
    <section>
      <Caption>{t('eventDetail.categories.title')}</Caption>
      {body}
    </section>
  );
}

function Actions({ event }: { event: Event }) {
  const { t } = useTranslation();
  const openPath = useOpenPath();
  const stats = event.stats ?? {};
  const eventName = event.name ?? '';
  const participants = stats.participants_total;
  const paid = stats.orders_paid;
  const unpaid = stats.orders_unpaid ?? 0;
  let ordersSecondary: string | null = null;
  if (unpaid > 0) ordersSecondary = t('eventDetail.stats.ordersUnpaid', { count: unpaid });
  else if (paid !== null && paid !== undefined) ordersSecondary = t('eventDetail.stats.ordersAllPaid');
  return (
    <div className="flex gap-3">
      <QuickAction
        icon="users"
        label={t('eventDetail.actions.members')}
        primary={participants !== null && participants !== undefined ? formatNumber(participants) : null}
        secondary={(participants ?? 0) > 0 ? t('eventDetail.stats.entered', { count: stats.participants_entered ?? 0 }) : null}
        onPress={() => openPath(pathWithQuery(`/events/${encodeURIComponent(event.uuid)}/participants`, { eventName }))}
      />
      <QuickAction
        icon="shopping-bag"
        label={t('eventDetail.actions.orders')}
        primary={paid !== null && paid !== undefined ? t('eventDetail.stats.ordersPaid', { count: paid }) : null}
        secondary={ordersSecondary}
        onPress={() => openPath(pathWithQuery('/orders', { eventUuid: event.uuid, eventName }))}
      />
      <button
        type="button"
        onClick={() => openPath(pathWithQuery('/scanner', { eventUuid: event.uuid }))}
        className="flex min-h-[104px] min-w-0 flex-1 flex-col items-start gap-1.5 rounded-2xl bg-primary p-4 text-left text-white hover:opacity-90 focus-visible:outline focus-visible:outline-2 focus-visible:outline-offset-2 focus-visible:outline-primary"
      >
        <EventIcon name="maximize" size={24} color="#FFFFFF" />
        <span className="text-sm font-semibold">{t('eventDetail.actions.scanner')}</span>
      </button>
    </div>
  );
}

function EventBody({ event }: { event: Event }) {
  const { t } = useTranslation();
  const title = event.name?.trim() || t('eventDetail.noName');
  const when = event.nearest_calendar?.date_start || event.start_date;
  const formatted = formatEventDateTime(when);
  let date = t('eventDetail.noDate');
  if (formatted !== '') date = event.nearest_calendar?.is_past ? t('eventDetail.datePast', { date: formatted }) : formatted;
  const place = event.place?.name?.trim() || event.venue?.name?.trim() || event.venue?.formatted_address?.trim() || event.city?.name?.trim() || t('eventDetail.noVenue');
  const stats = event.stats ?? {};
  const currency = stats.currency_code || event.currency?.code || null;
  const publicUrl = isEventPublished(event) ? (event.event_url ?? '').trim() : '';

  return (
    <div className="flex flex-col gap-5">
      <Hero event={event} />
      <div className="flex flex-col gap-2">
        <h2 className="line-clamp-2 text-2xl font-bold text-ink">{title}</h2>
        <p className="flex items-center gap-2 text-sm text-ink-secondary">
          <Icon name="calendar" size={16} className="shrink-0" />
          <span className="min-w-0 truncate">{`${date} · ${place}`}</span>
        </p>
      </div>
      <Chips event={event} />
      <VenueSummary venue={event.venue} />
      {publicUrl !== '' && <PublicLink url={publicUrl} />}
      <div className="flex gap-3">
        <StatCard
          label={t('eventDetail.stats.sold')}
          value={formatNumber(stats.tickets_sold ?? 0)}
          delta={{
            direction: 'neutral',
            value:
              (stats.tickets_total ?? 0) > 0
                ? t('eventDetail.stats.soldOf', { total: formatNumber(stats.tickets_total) })
                : t('eventDetail.stats.soldNoLimit'),
          }}
        />
        <StatCard label={t('eventDetail.stats.revenue')} value={formatOrderMoney(stats.revenue ?? 0, stats.currency_code, null)} />
      </div>
      {hasVisibleDescription(event.description) && (
        <section>
          <Caption>{t('eventDetail.description.title')}</Caption>
          <div className="rounded-2xl bg-surface-secondary px-4 py-3 text-sm text-ink">
            <DescriptionView description={event.description} />
          </div>
        </section>
      )}
      <Contacts event={event} />
      <Categories uuid={event.uuid} currency={currency} />
      <Actions event={event} />
    </div>
  );
}

/** One event at a glance: as its own screen, or beside the list on a wide window. */
export function EventDetailView({ uuid, embedded = false }: EventDetailViewProps) {
  const { t } = useTranslation();
  const openPath = useOpenPath();
  const detail = useEventDetail(uuid);
  const event = detail.data;

  let body;
  if (event) body = <EventBody event={event} />;
  else if (detail.isError || uuid === '') {
    body = (
      <SectionState
        icon="alert-triangle"
        title={t('eventDetail.error.title')}
        description={t('eventDetail.error.description')}
        actionLabel={t('eventDetail.error.retry')}
        onActionPress={() => void detail.refetch()}
      />
    );
  } else body = <DetailSkeleton />;

  return (
    <div className={`flex flex-col gap-4 ${embedded ? 'px-6 py-6' : 'mx-auto w-full max-w-[760px] px-6 py-6'}`} data-embedded={embedded}>
      <div className="flex h-10 items-center justify-end">
        {event && (
          <button
            type="button"
            onClick={() => openPath(`/events/${encodeURIComponent(event.uuid)}/edit`)}
            className="flex items-center gap-1.5 rounded text-sm font-semibold text-primary hover:underline focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary"
          >
            <EventIcon name="edit-2" size={16} />
            {t('eventDetail.actions.edit')}
          </button>
        )}
      </div>
      {body}
    </div>
  );
}
