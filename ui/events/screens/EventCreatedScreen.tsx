import { useTranslation } from 'react-i18next';
import { Button } from '../../core/components';
import { toast } from '../../core/toast';
import { EventIcon, type EventIconName } from '../components/EventIcon';
import { LinkBox } from '../components/LinkBox';
import { copyText, normalizeLink, openExternal, useOpenPath } from '../../core/links';

export interface EventCreatedScreenProps {
  uuid: string;
  eventUrl: string;
  eventName: string;
  /** "0" for a draft; anything else, also nothing, means published. */
  published: string | undefined;
}

function EnrichTile({ icon, title, text, onPress }: { icon: EventIconName; title: string; text: string; onPress: () => void }) {
  return (
    <button
      type="button"
      onClick={onPress}
      className="flex min-w-0 flex-1 flex-col items-start gap-2 rounded-2xl bg-surface-secondary p-4 text-left hover:bg-line focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary"
    >
      <EventIcon name={icon} size={22} color="#000000" />
      <span className="text-sm font-semibold text-ink">{title}</span>
      <span className="text-xs text-ink-secondary">{text}</span>
    </button>
  );
}

/** What the organizer sees right after creating an event: its link and where to go next. */
export function EventCreatedScreen({ uuid, eventUrl, eventName, published }: EventCreatedScreenProps) {
  const { t } = useTranslation();
  const openPath = useOpenPath();
  const isPublished = published !== '0';
  const link = eventUrl.trim() === '' ? '' : normalizeLink(eventUrl);
  const eventPath = `/events/${encodeURIComponent(uuid)}`;
  const toEvents = () => openPath('/events', { replace: true });

  const copy = async () => {
    const copied = await copyText(link);
    toast.show(copied ? { type: 'success', text1: t('eventCreate.success.copied') } : { type: 'error', text1: t('events.copyFailed') });
  };
  const open = () => {
    openExternal(link).catch(() =>
      toast.show({ type: 'error', text1: t('eventCreate.success.openFailedTitle'), text2: t('eventCreate.success.openFailedBody') }),
    );
  };

  let summary;
  if (isPublished && link !== '') {
    summary = (
      <div className="flex w-full flex-col gap-2">
        <span className="text-sm text-ink-secondary">{t('eventCreate.success.eventPage')}</span>
        <LinkBox text={link} copyLabel={t('eventCreate.success.copy')} onCopy={() => void copy()}>
          <button
            type="button"
            aria-label={t('eventCreate.success.openInNewTab')}
            onClick={open}
            className="flex h-9 w-9 shrink-0 items-center justify-center rounded-xl text-ink-secondary hover:bg-line hover:text-ink focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary"
          >
            <EventIcon name="external-link" size={18} />
          </button>
        </LinkBox>
        <p className="text-center text-sm text-ink-secondary">{t('eventCreate.success.description')}</p>
      </div>
    );
  } else {
    let text = t('eventCreate.success.draftDescription');
    if (isPublished) text = eventName !== '' ? t('eventCreate.success.descriptionWithName', { name: eventName }) : t('eventCreate.success.description');
    summary = <p className="text-center text-sm text-ink-secondary">{text}</p>;
  }

  return (
    <div className="mx-auto flex w-full max-w-[760px] flex-col gap-4 px-6 py-6">
      <section className="flex flex-col items-center gap-4 rounded-3xl border border-line p-6">
        <span
          className={`flex h-16 w-16 items-center justify-center rounded-full ${isPublished ? 'bg-[#E1F5EE] text-[#0F6E56]' : 'bg-[#F1EFE8] text-[#5F5E5A]'}`}
          aria-hidden="true"
        >
          <EventIcon name={isPublished ? 'check' : 'edit-2'} size={28} />
        </span>
        <h2 className="text-center text-2xl font-bold text-ink">{t(isPublished ? 'eventCreate.success.title' : 'eventCreate.success.titleDraft')}</h2>
        {summary}
      </section>

      <section className="flex flex-col gap-4 rounded-3xl border border-line p-6">
        <div className="flex flex-col gap-1">
          <h2 className="flex items-center gap-2 text-base font-semibold text-ink">
            <EventIcon name="zap" size={18} />
            {t('eventCreate.success.enrichTitle')}
          </h2>
          <p className="text-sm text-ink-secondary">{t('eventCreate.success.enrichDescription')}</p>
        </div>
        <div className="flex gap-3">
          <EnrichTile
            icon="image"
            title={t('eventCreate.success.enrichPhotosTitle')}
            text={t('eventCreate.success.enrichPhotosDescription')}
            onPress={() => openPath(`${eventPath}/cover`, { replace: true })}
          />
          <EnrichTile
            icon="file-text"
            title={t('eventCreate.success.enrichDescriptionTitle')}
            text={t('eventCreate.success.enrichDescriptionText')}
            onPress={() => openPath(`${eventPath}/description`, { replace: true })}
          />
        </div>
        <Button variant="dark" icon="edit-2" label={t('eventCreate.success.addInformation')} onPress={() => openPath(`${eventPath}/edit`, { replace: true })} />
        <Button variant="outline" label={t('eventCreate.success.backToEvents')} onPress={toEvents} />
      </section>
    </div>
  );
}
