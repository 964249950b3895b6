import { Link } from '@tanstack/react-router';
import { useTranslation } from 'react-i18next';
import { Icon, TONE_COLORS, type StatusTone } from '../../../core/components';
import { formatRelativeTime } from '../../../core/format';
import { contactHref, type PersonContactAction } from '../../../core/links';
import { avatarColors } from '../../avatarColors';
import type { Participant } from '../../events.records';
import { entryBadge, participantContacts, participantDisplayName, participantInitials, shownAnswers, type EntryBadge } from '../participantRules';
import { ParticipantIcon, type ParticipantIconName } from './ParticipantIcon';

const ACTION_ICONS: Record<PersonContactAction, ParticipantIconName> = {
  email: 'mail',
  call: 'phone',
  sms: 'message-square',
  whatsapp: 'send',
  telegram: 'navigation',
};

function Badge({ badge }: { badge: NonNullable<EntryBadge> }) {
  const { t } = useTranslation();
  const [tone, icon, label]: [StatusTone, ParticipantIconName, string] =
    badge.kind === 'entered'
      ? ['success', 'check-circle', t('participants.badge.entered')]
      : badge.kind === 'partial'
        ? ['warning', 'clock', t('participants.badge.partial', { checkedIn: badge.checkedIn, total: badge.total })]
        : ['neutral', 'circle', t('participants.badge.notEntered')];
  const colors = TONE_COLORS[tone];
  return (
    <span
      data-tone={tone}
      className="inline-flex w-fit items-center gap-1 whitespace-nowrap rounded-full px-2 py-0.5 text-xs font-semibold"
      style={{ backgroundColor: colors.background, color: colors.text }}
    >
      <ParticipantIcon name={icon} size={12} />
      {label}
    </span>
  );
}

/**
 * A contact action as a plain link, as on the buyer's card: a browser opens it itself, and the
 * desktop Host hands clicked mail, phone and web links to the system and says so when nothing
 * could open them.
 */
function ContactChip({ action, value }: { action: PersonContactAction; value: string }) {
  const { t } = useTranslation();
  const href = contactHref(action, value);
  if (!href) return null;
  const web = href.startsWith('https:');
  return (
    <a
      href={href}
      target={web ? '_blank' : undefined}
      rel={web ? 'noopener noreferrer' : undefined}
      data-contact={action}
      className="inline-flex items-center gap-1.5 rounded-full bg-surface-secondary px-3 py-1.5 text-sm font-semibold text-ink hover:bg-line focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary"
    >
      <ParticipantIcon name={ACTION_ICONS[action]} size={16} />
      {t(`participants.actions.${action}`)}
    </a>
  );
}

export interface ParticipantCardProps {
  participant: Participant;
  expanded: boolean;
  onToggle: (key: string) => void;
}

/** One buyer of the event: who, how many tickets and orders, the check-in state; open for contacts and answers. */
export function ParticipantCard({ participant: p, expanded, onToggle }: ParticipantCardProps) {
  const { t } = useTranslation();
  const shown = participantDisplayName(p, t('participants.unnamed'));
  const colors = avatarColors(shown);
  const contacts = participantContacts(p);
  const badge = entryBadge(p);
  const answers = shownAnswers(p);
  const actions: [PersonContactAction, string][] = [];
  if (contacts.email) actions.push(['email', contacts.email]);
  if (contacts.phone) actions.push(['call', contacts.phone], ['sms', contacts.phone], ['whatsapp', contacts.phone]);
  if (contacts.telegram) actions.push(['telegram', contacts.telegram]);
  const hasMore = actions.length > 0 || answers.length > 0;
  const detailsId = `participant-${p.participant_key}`;

  return (
    <article data-participant={p.participant_key} className="rounded-2xl border border-line bg-surface">
      <button
        type="button"
        onClick={() => onToggle(p.participant_key)}
        aria-expanded={expanded}
        aria-controls={expanded ? detailsId : undefined}
        aria-label={`${shown}. ${t(expanded ? 'participants.collapse' : 'participants.expand')}`}
        className="flex w-full items-center gap-3 rounded-2xl p-3 text-left hover:bg-surface-secondary focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary"
      >
        <span className="flex h-12 w-12 shrink-0 items-center justify-center rounded-full text-base font-semibold" style={{ background: colors.background, color: colors.text }}>
          {participantInitials(p)}
        </span>
        <span className="flex min-w-0 flex-1 flex-col gap-0.5">
          <span className="truncate font-semibold text-ink">{shown}</span>
          {contacts.email && contacts.email !== shown && <span className="truncate text-sm text-ink-secondary">{contacts.email}</span>}
          {contacts.phone && <span className="truncate text-xs text-ink-secondary">{contacts.phone}</span>}
          {badge && <Badge badge={badge} />}
        </span>
        <span className="flex shrink-0 flex-col items-end gap-0.5 text-xs text-ink-secondary">
          <span className="font-semibold text-ink">{t('participants.ticketsCount', { count: p.tickets_count ?? 0 })}</span>
          <span>{t('participants.ordersCount', { count: p.orders_count ?? 0 })}</span>
          {p.last_order_at && <span>{formatRelativeTime(p.last_order_at)}</span>}
        </span>
        {hasMore && <Icon name="chevron-down" size={18} className={`shrink-0 text-ink-secondary transition-transform ${expanded ? 'rotate-180' : ''}`} />}
      </button>
      {expanded && (
        <div id={detailsId} className="flex flex-col gap-3 border-t border-line p-3">
          {actions.length > 0 ? (
            <div className="flex flex-wrap gap-2">
              {actions.map(([action, value]) => (
                <ContactChip key={action} action={action} value={value} />
              ))}
            </div>
          ) : (
            <p className="text-sm text-ink-secondary">{t('participants.noContacts')}</p>
          )}
          {contacts.telegram && (
            <p className="flex items-center gap-1.5 text-sm text-ink">
              <ParticipantIcon name="navigation" size={14} />
              {t('participants.contact.contact_telegram')}: {contacts.telegram}
            </p>
          )}
          {answers.length > 0 && (
            <section className="flex flex-col gap-2">
              <h3 className="text-sm font-semibold text-ink">{t('participants.answersTitle')}</h3>
              {answers.map((a) => (
                <div key={a.id} className="rounded-xl bg-surface-secondary px-3 py-2">
                  <p className="line-clamp-2 text-xs text-ink-secondary">{a.label}</p>
                  <p className="whitespace-pre-wrap break-words text-sm text-ink">{a.value}</p>
                </div>
              ))}
            </section>
          )}
          <Link
            to="/buyers/$key"
            params={{ key: p.participant_key }}
            className="inline-flex items-center gap-1 self-start rounded text-sm font-semibold text-primary hover:underline focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary"
          >
            {t('participants.openBuyerCard')}
            <Icon name="chevron-right" size={16} />
          </Link>
        </div>
      )}
    </article>
  );
}
