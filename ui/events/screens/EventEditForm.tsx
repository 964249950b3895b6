import { useNavigate } from '@tanstack/react-router';
import { useState } from 'react';
import { Controller, type Control, type UseFormSetValue } from 'react-hook-form';
import { useTranslation } from 'react-i18next';
import { BottomSheetPicker, Input } from '../../core/components';
import { formatMoney } from '../../core/format';
import { EventIcon } from '../components/EventIcon';
import { FormSection } from '../components/FormSection';
import { NavRow, ToggleRow } from '../components/NavRow';
import { SegmentedSelect } from '../components/SegmentedSelect';
import { isBlockDocument } from '../description/descriptionDocument';
import type { EventGoneReason } from '../edit/editErrors';
import { AGE_PRESETS, fieldRules, LIMITS, showsCustomAge, type CheckoutMode, type EventEditValues } from '../edit/eventEditRules';
import type { Event, EventMetadata } from '../events.records';

export interface EventEditFormProps {
  uuid: string;
  event: Event;
  metadata: EventMetadata;
  control: Control<EventEditValues>;
  values: EventEditValues;
  setValue: UseFormSetValue<EventEditValues>;
  gone: EventGoneReason | null;
  onDuplicate: () => void;
  onArchive: () => void;
}

type TextField = 'name' | 'age_limit' | 'contact_email' | 'contact_phone' | 'contact_website' | 'contact_telegram' | 'contact_instagram';
const dirty = { shouldDirty: true } as const;

/** The sections of the edit form; the screen around it owns loading, saving and the actions. */
export function EventEditForm({ uuid, event, metadata, control, values, setValue, gone, onDuplicate, onArchive }: EventEditFormProps) {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const [sheet, setSheet] = useState<'languages' | 'currency' | null>(null);
  const [customAge, setCustomAge] = useState(false);
  const open = (to: '/events/$uuid/schedule' | '/events/$uuid/tickets' | '/events/$uuid/custom-fields' | '/events/$uuid/cover' | '/events/$uuid/description') =>
    void navigate({ to, params: { uuid } });

  const text = (name: TextField, label: string, extra: Partial<React.ComponentProps<typeof Input>> = {}) => (
    <Controller
      control={control}
      name={name}
      rules={{ validate: (v) => fieldRules[name]?.(String(v)) ?? true }}
      render={({ field, fieldState }) => (
        <Input
          {...field}
          value={String(field.value)}
          label={label}
          autoCapitalize="none"
          autoCorrect="off"
          spellCheck={false}
          error={fieldState.error?.message ? (fieldState.error.type === 'server' ? fieldState.error.message : t(fieldState.error.message)) : null}
          {...extra}
        />
      )}
    />
  );

  const languageNames = values.event_languages
    .map((id) => metadata.languages.find((l) => l.id === id))
    .filter((l) => l !== undefined)
    .map((l) => l.name ?? l.code);
  const languagesText =
    languageNames.length === 0
      ? null
      : languageNames.length <= 2
        ? languageNames.join(', ')
        : t('eventEdit.field.multiselectSummary', { first: languageNames[0], count: languageNames.length - 1 });
  const currencyCode = metadata.currencies.find((c) => c.id === values.currency_id)?.code ?? null;

  const ticketParts: string[] = [];
  if (typeof event.default_price_euro_cent === 'number')
    ticketParts.push(event.default_price_euro_cent === 0 ? t('eventEdit.nav.ticketsFree') : formatMoney(event.default_price_euro_cent, event.currency ?? null));
  if ((event.ticket_categories_count ?? 0) > 0) ticketParts.push(t('eventEdit.nav.ticketsSubtitle', { count: event.ticket_categories_count ?? 0 }));
  const scheduleCount = event.schedule_count ?? 0;
  const coverCount = event.card_videos?.length ?? 0;
  const trimmedDescription = (event.description ?? '').trim();
  let descriptionPreview = t('eventEdit.description.previewEmpty');
  if (isBlockDocument(trimmedDescription)) descriptionPreview = t('eventEdit.description.previewRich');
  else if (trimmedDescription !== '') descriptionPreview = trimmedDescription;

  const modes: { value: CheckoutMode; label: string }[] = (['off', 'optional', 'required'] as const).map((m) => ({ value: m, label: t(`eventEdit.field.checkout.${m}`) }));
  const ageInputShown = showsCustomAge(values.age_limit, customAge);

  return (
    <div className="flex flex-col gap-4">
      {gone && (
        <div role="alert" className="flex items-start gap-3 rounded-2xl border border-danger bg-danger-tint p-4 text-sm text-ink">
          <EventIcon name="alert-triangle" size={20} className="shrink-0 text-danger" />
          <span>{t(`eventEdit.gone.${gone}`)}</span>
        </div>
      )}

      {text('name', t('eventEdit.field.nameLabel'), { placeholder: t('eventEdit.field.namePlaceholder'), maxLength: LIMITS.name, autoCapitalize: 'sentences', autoCorrect: 'on', spellCheck: true })}

      <NavRow icon="image" title={t('eventEdit.nav.coverTitle')} subtitle={t('eventEdit.nav.coverSubtitle', { count: coverCount })} onPress={() => open('/events/$uuid/cover')} />
      {coverCount === 0 && (
        <div className="flex items-start gap-3 rounded-2xl bg-primary/10 p-4">
          <EventIcon name="video" size={20} className="shrink-0 text-primary" />
          <span className="flex flex-col gap-0.5 text-sm">
            <span className="font-semibold text-ink">{t('eventEdit.coverTip.title')}</span>
            <span className="text-ink-secondary">{t('eventEdit.coverTip.body')}</span>
          </span>
        </div>
      )}

      <FormSection title={t('eventEdit.section.format')}>
        <SegmentedSelect
          label={t('eventEdit.field.formatLabel')}
          options={[
            { value: 'offline', label: t('eventEdit.field.formatOffline') },
            { value: 'online', label: t('eventEdit.field.formatOnline') },
          ]}
          value={values.event_format}
          onChange={(v) => setValue('event_format', v, dirty)}
        />
        {values.event_format === 'offline' && (
          <NavRow
            icon="map-pin"
            title={t('eventEdit.nav.venueTitle')}
            subtitle={event.venue?.formatted_address?.trim() || event.venue?.name?.trim() || t('eventEdit.nav.venueEmpty')}
            onPress={() => void navigate({ to: '/events/$uuid/venue', params: { uuid } })}
          />
        )}
        <div className="flex flex-col gap-1.5">
          <span className="text-sm text-ink-secondary">{t('eventEdit.field.ageLimitLabel')}</span>
          <div role="group" aria-label={t('eventEdit.field.ageLimitLabel')} className="flex flex-wrap gap-2">
            {AGE_PRESETS.map((preset) => {
              const selected = !ageInputShown && values.age_limit.trim() === String(preset);
              return (
                <button
                  key={preset}
                  type="button"
                  aria-pressed={selected}
                  onClick={() => {
                    setCustomAge(false);
                    setValue('age_limit', String(preset), { ...dirty, shouldValidate: true });
                  }}
                  className={`h-9 rounded-full border px-4 text-sm focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary ${selected ? 'border-primary bg-primary/10 text-primary' : 'border-line text-ink'}`}
                >
                  {preset === 0 ? t('eventEdit.field.ageNoLimit') : `${preset}+`}
                </button>
              );
            })}
            <button
              type="button"
              aria-pressed={ageInputShown}
              onClick={() => {
                if (ageInputShown) {
                  setCustomAge(false);
                  setValue('age_limit', '', { ...dirty, shouldValidate: true });
                } else {
                  setCustomAge(true);
                  if (AGE_PRESETS.some((p) => String(p) === values.age_limit.trim())) setValue('age_limit', '', dirty);
                }
              }}
              className={`h-9 rounded-full border px-4 text-sm focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary ${ageInputShown ? 'border-primary bg-primary/10 text-primary' : 'border-line text-ink'}`}
            >
              {t('eventEdit.field.ageCustom')}
            </button>
          </div>
          {ageInputShown ? (
            text('age_limit', t('eventEdit.field.ageLimitLabel'), {
              placeholder: t('eventEdit.field.ageLimitPlaceholder'),
              inputMode: 'numeric',
              maxLength: LIMITS.age,
              autoFocus: customAge,
              onChange: (e) => setValue('age_limit', e.target.value.replace(/\D/g, '').slice(0, LIMITS.age), dirty),
            })
          ) : (
            <Controller control={control} name="age_limit" rules={{ validate: (v) => fieldRules.age_limit?.(v) ?? true }} render={({ fieldState }) => (fieldState.error?.message ? <p className="text-sm text-danger">{fieldState.error.type === 'server' ? fieldState.error.message : t(fieldState.error.message)}</p> : <></>)} />
          )}
        </div>
        {values.event_format === 'offline' && (
          <ToggleRow
            icon={<EventIcon name="heart" size={20} className="text-ink-secondary" />}
            label={t('eventEdit.field.dogFriendlyLabel')}
            description={t('eventEdit.field.dogFriendlyDescription')}
            value={values.dog_friendly}
            onChange={(v) => setValue('dog_friendly', v, dirty)}
          />
        )}
      </FormSection>

      <FormSection title={t('eventEdit.field.languagesLabel')}>
        <button
          type="button"
          aria-haspopup="dialog"
          onClick={() => setSheet('languages')}
          className="flex h-14 w-full items-center gap-3 rounded-2xl bg-surface-secondary px-4 text-left focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary"
        >
          <EventIcon name="message-circle" size={20} className="shrink-0 text-ink-secondary" />
          <span className={`min-w-0 flex-1 truncate ${languagesText ? 'text-ink' : 'text-ink-tertiary'}`}>{languagesText ?? t('eventEdit.field.languagesPlaceholder')}</span>
          <EventIcon name="chevron-down" size={18} className="text-ink-tertiary" />
        </button>
      </FormSection>

      <FormSection title={t('eventEdit.section.sales')} hint={t('eventEdit.field.currencyHint')}>
        <button
          type="button"
          aria-haspopup="dialog"
          aria-label={`${t('eventEdit.field.currencyLabel')}: ${currencyCode ?? t('eventEdit.field.currencyPlaceholder')}`}
          onClick={() => setSheet('currency')}
          className="flex h-14 w-full items-center gap-3 rounded-2xl bg-surface-secondary px-4 text-left focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary"
        >
          <EventIcon name="dollar-sign" size={20} className="shrink-0 text-ink-secondary" />
          <span className="min-w-0 flex-1 text-ink-secondary">{t('eventEdit.field.currencyLabel')}</span>
          <span className={currencyCode ? 'text-ink' : 'text-ink-tertiary'}>{currencyCode ?? t('eventEdit.field.currencyPlaceholder')}</span>
        </button>
        <NavRow
          icon="list"
          title={t('eventEdit.nav.scheduleTitle')}
          subtitle={scheduleCount > 0 ? t('eventEdit.nav.scheduleSubtitle', { count: scheduleCount }) : t('eventEdit.nav.scheduleEmpty')}
          onPress={() => open('/events/$uuid/schedule')}
        />
        <NavRow icon="layers" title={t('eventEdit.nav.ticketsTitlePrice')} subtitle={ticketParts.length > 0 ? ticketParts.join(' · ') : t('eventEdit.nav.ticketsSetup')} onPress={() => open('/events/$uuid/tickets')} />
      </FormSection>

      <FormSection title={t('eventEdit.section.description')}>
        <NavRow icon="file-text" title={t('eventEdit.nav.descriptionTitle')} subtitle={descriptionPreview} lines={2} onPress={() => open('/events/$uuid/description')} />
      </FormSection>

      <FormSection title={t('eventEdit.section.contacts')}>
        {text('contact_email', t('eventEdit.field.emailLabel'), { icon: 'mail', type: 'email', inputMode: 'email', placeholder: t('eventEdit.field.emailPlaceholder'), maxLength: LIMITS.email })}
        {text('contact_phone', t('eventEdit.field.phoneLabel'), { icon: 'phone', type: 'tel', inputMode: 'tel', placeholder: t('eventEdit.field.phonePlaceholder'), maxLength: LIMITS.phone })}
        {values.contact_phone.trim() !== '' && (
          <div className="flex gap-2">
            {(['contact_phone_whatsapp', 'contact_phone_viber'] as const).map((name) => (
              <button
                key={name}
                type="button"
                aria-pressed={values[name]}
                onClick={() => setValue(name, !values[name], dirty)}
                className={`flex h-9 items-center gap-1.5 rounded-full border px-4 text-sm focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary ${values[name] ? 'border-primary bg-primary/10 text-primary' : 'border-line text-ink'}`}
              >
                {values[name] && <EventIcon name="check" size={14} />}
                {t(name === 'contact_phone_whatsapp' ? 'eventEdit.field.phoneWhatsapp' : 'eventEdit.field.phoneViber')}
              </button>
            ))}
          </div>
        )}
        {text('contact_website', t('eventEdit.field.websiteLabel'), { icon: 'globe', inputMode: 'url', placeholder: t('eventEdit.field.websitePlaceholder'), maxLength: LIMITS.website })}
        {text('contact_telegram', t('eventEdit.field.telegramLabel'), { placeholder: t('eventEdit.field.telegramPlaceholder'), maxLength: LIMITS.telegram })}
        {text('contact_instagram', t('eventEdit.field.instagramLabel'), { placeholder: t('eventEdit.field.instagramPlaceholder'), maxLength: LIMITS.instagram })}
      </FormSection>

      <FormSection title={t('eventEdit.section.checkout')}>
        <SegmentedSelect label={t('eventEdit.field.checkout.fullName')} options={modes} value={values.checkout_full_name} onChange={(v) => setValue('checkout_full_name', v, dirty)} />
        <SegmentedSelect label={t('eventEdit.field.checkout.phone')} options={modes} value={values.checkout_phone} onChange={(v) => setValue('checkout_phone', v, dirty)} />
        <SegmentedSelect
          label={t('eventEdit.field.checkout.telegramUsername')}
          options={modes}
          value={values.checkout_telegram_username}
          onChange={(v) => setValue('checkout_telegram_username', v, dirty)}
        />
        <NavRow icon="help-circle" title={t('eventEdit.nav.customFieldsTitle')} subtitle={t('eventEdit.nav.customFieldsSubtitle')} onPress={() => open('/events/$uuid/custom-fields')} />
      </FormSection>

      <FormSection title={t('eventEdit.section.publish')}>
        <ToggleRow
          icon={<EventIcon name={values.is_published ? 'check-circle' : 'circle'} size={20} className={values.is_published ? 'text-[#0F6E56]' : 'text-ink-secondary'} />}
          label={t('eventEdit.field.publishLabel')}
          description={t('eventEdit.field.publishDescription')}
          value={values.is_published}
          onChange={(v) => setValue('is_published', v, dirty)}
        />
      </FormSection>

      <FormSection title={t('eventEdit.section.danger')}>
        <NavRow icon="copy" title={t('eventEdit.duplicate.action')} onPress={onDuplicate} />
        {gone === null && <NavRow icon="archive" title={t('eventEdit.archive.action')} onPress={onArchive} tone="danger" />}
        <p className="text-xs text-ink-secondary">{t('eventEdit.footerHint')}</p>
      </FormSection>

      {sheet === 'languages' && (
        <BottomSheetPicker
          visible
          mode="multi"
          searchable
          title={t('eventEdit.field.languagesLabel')}
          options={metadata.languages.map((l) => ({ id: l.id, label: l.name ?? l.code, hint: l.code.toUpperCase() }))}
          value={values.event_languages}
          onChange={(ids) => {
            setValue('event_languages', ids.filter((id): id is number => typeof id === 'number'), dirty);
            setSheet(null);
          }}
          onClose={() => setSheet(null)}
        />
      )}
      {sheet === 'currency' && (
        <BottomSheetPicker
          visible
          mode="single"
          searchable
          allowClear
          clearLabel={t('common.notSelected')}
          title={t('eventEdit.field.currencyLabel')}
          options={metadata.currencies.map((c) => ({ id: c.id, label: c.code }))}
          value={values.currency_id}
          onChange={(id) => {
            setValue('currency_id', typeof id === 'number' ? id : null, dirty);
            setSheet(null);
          }}
          onClose={() => setSheet(null)}
        />
      )}
    </div>
  );
}
