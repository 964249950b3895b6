import { useEffect, useState } from 'react';
import { Controller, useForm, useWatch } from 'react-hook-form';
import { useTranslation } from 'react-i18next';
import { BottomSheetPicker, Button, Input, PickerRow, SectionState, SkeletonRow, Toggle } from '../../core/components';
import { formatClockTime, formatDateInTimezone } from '../../core/format';
import { currentLanguage } from '../../core/i18n';
import { useCabinetPreferences } from '../../core/i18n/cabinetPreferences';
import { ChoiceRow } from '../components/ChoiceRow';
import { DateTimeSheet } from '../components/DateTimeSheet';
import { EventIcon } from '../components/EventIcon';
import { FormSection } from '../components/FormSection';
import {
  EVENT_CREATE_DEFAULTS,
  isFreePrice,
  NAME_MAX_LENGTH,
  nameError,
  nextFullHour,
  presetCurrency,
  priceError,
  sanitizePriceInput,
  type EventCreateValues,
} from '../eventCreateRules';
import { useEventMetadata } from '../events.queries';
import { useSubmitNewEvent } from '../useSubmitNewEvent';

type OpenSheet = 'date' | 'start' | 'end' | 'currency' | null;
const TWO_HOURS_MS = 7_200_000;

const formatDay = (date: Date | null) => formatDateInTimezone(date, null, currentLanguage(), { dateStyle: 'long' });
// The picker and the placeholder write times on the 24-hour clock; the field shows them so too.
const formatTime = (date: Date | null) => formatClockTime(date);

/** The short form that creates an event, with an optional first date. */
export function EventCreateScreen() {
  const { t } = useTranslation();
  const metadata = useEventMetadata();
  const preferences = useCabinetPreferences();
  const [sheet, setSheet] = useState<OpenSheet>(null);
  const form = useForm<EventCreateValues>({ mode: 'onTouched', defaultValues: EVENT_CREATE_DEFAULTS });
  const { control, handleSubmit, setValue, getValues } = form;
  const { submit, isPending } = useSubmitNewEvent(metadata.data);

  const currencies = metadata.data?.currencies;
  useEffect(() => {
    if (!currencies || currencies.length === 0 || preferences.isLoading) return;
    if (getValues('currency_id') !== null) return;
    setValue('currency_id', presetCurrency(currencies, preferences.data?.currency_id));
  }, [currencies, preferences.isLoading, preferences.data, getValues, setValue]);

  const values = useWatch({ control }) as EventCreateValues;
  const currencyCode = currencies?.find((c) => c.id === values.currency_id)?.code ?? null;
  const metadataReady = metadata.data !== undefined;

  const pick = (which: Exclude<OpenSheet, 'currency' | null>, value: Date) => {
    if (which === 'date') {
      setValue('event_date', value);
      setValue('has_date', true);
    } else if (which === 'start') {
      setValue('time_start', value);
      setValue('has_time_start', true);
    } else {
      setValue('time_end', value);
      setValue('has_time_end', true);
    }
    setSheet(null);
  };
  const sheetStart = (which: Exclude<OpenSheet, 'currency' | null>): Date => {
    if (which === 'date') return values.event_date ?? new Date();
    if (which === 'start') return values.time_start ?? nextFullHour();
    return values.time_end ?? new Date((values.time_start ?? nextFullHour()).getTime() + TWO_HOURS_MS);
  };

  let body;
  if (!metadataReady && metadata.isError) {
    body = (
      <SectionState
        icon="alert-triangle"
        title={t('common.error')}
        description={t('eventCreate.error.description')}
        actionLabel={t('common.retry')}
        onActionPress={() => void metadata.refetch()}
      />
    );
  } else if (!metadataReady) {
    body = (
      <div role="status" aria-label={t('common.loading')} aria-busy="true">
        {[56, 56, 120, 56].map((height, i) => (
          <SkeletonRow key={i} height={height} />
        ))}
      </div>
    );
  } else {
    body = (
      <div className="flex flex-col gap-4">
        <FormSection title={t('eventCreate.section.basic')}>
          <Controller
            control={control}
            name="name"
            rules={{ validate: (v) => nameError(v) ?? true }}
            render={({ field, fieldState }) => (
              <Input
                {...field}
                label={t('eventCreate.field.nameLabel')}
                placeholder={t('eventCreate.field.namePlaceholder')}
                maxLength={NAME_MAX_LENGTH}
                autoCapitalize="sentences"
                autoFocus
                error={fieldState.error?.message ? t(fieldState.error.message) : null}
              />
            )}
          />
        </FormSection>

        <FormSection title={t('eventCreate.section.dateTime')} hint={t('eventCreate.dateHint')}>
          <ChoiceRow
            icon="calendar"
            label={t('eventCreate.field.dateLabel')}
            value={values.has_date ? formatDay(values.event_date) : null}
            placeholder={t('eventCreate.field.datePlaceholder')}
            onPress={() => setSheet('date')}
            onClear={() => {
              setValue('has_date', false);
              setValue('event_date', null);
            }}
          />
          <div className="flex gap-3">
            <ChoiceRow
              icon="clock"
              label={t('eventCreate.field.timeStartLabel')}
              value={values.has_time_start ? formatTime(values.time_start) : null}
              placeholder={t('eventCreate.field.timePlaceholder')}
              onPress={() => setSheet('start')}
              onClear={() => {
                setValue('has_time_start', false);
                setValue('time_start', null);
              }}
            />
            <ChoiceRow
              icon="clock"
              label={t('eventCreate.field.timeEndLabel')}
              value={values.has_time_end ? formatTime(values.time_end) : null}
              placeholder={t('eventCreate.field.timePlaceholder')}
              onPress={() => setSheet('end')}
              onClear={() => {
                setValue('has_time_end', false);
                setValue('time_end', null);
              }}
            />
          </div>
        </FormSection>

        <FormSection title={t('eventCreate.section.sales')} hint={t('eventCreate.priceHint')}>
          <div className="flex items-start gap-3">
            <div className="min-w-0 flex-1">
              <Controller
                control={control}
                name="ticket_price"
                rules={{ validate: (v) => priceError(v) ?? true }}
                render={({ field, fieldState }) => (
                  <Input
                    {...field}
                    onChange={(e) => field.onChange(sanitizePriceInput(e.target.value))}
                    label={t('eventCreate.field.priceLabel')}
                    placeholder="0"
                    inputMode="decimal"
                    error={fieldState.error?.message ? t(fieldState.error.message) : null}
                  />
                )}
              />
            </div>
            <div className="w-40 shrink-0">
              <PickerRow
                label={t('eventCreate.field.currencyLabel')}
                value={currencyCode}
                placeholder={t('eventCreate.field.currencyPlaceholder')}
                onPress={() => setSheet('currency')}
              />
            </div>
          </div>
          {isFreePrice(values.ticket_price) && (
            <p className="flex items-center gap-2 text-sm text-ink-secondary">
              <EventIcon name="gift" size={16} />
              {t('eventCreate.freeHint')}
            </p>
          )}
        </FormSection>

        <FormSection title={t('eventCreate.section.publish')}>
          <div className="flex items-center gap-3">
            <EventIcon name={values.publish ? 'check-circle' : 'edit-2'} size={20} className={values.publish ? 'text-[#0F6E56]' : 'text-ink-secondary'} />
            <div className="min-w-0 flex-1">
              <p className="text-base font-medium text-ink">{t('eventCreate.field.publishLabel')}</p>
              <p className="text-sm text-ink-secondary">{t(values.publish ? 'eventCreate.field.publishHintOn' : 'eventCreate.field.publishHintOff')}</p>
            </div>
            <Toggle value={values.publish} onValueChange={(on) => setValue('publish', on)} accessibilityLabel={t('eventCreate.field.publishLabel')} />
          </div>
        </FormSection>
      </div>
    );
  }

  return (
    <form
      noValidate
      onSubmit={(e) => void handleSubmit(submit)(e)}
      className="mx-auto flex min-h-full w-full max-w-[760px] flex-col"
    >
      <div className="flex flex-1 flex-col gap-4 px-6 pb-6 pt-6">
        <p className="text-sm text-ink-secondary">{t('eventCreate.subtitle')}</p>
        {body}
      </div>
      <div className="sticky bottom-0 border-t border-line bg-surface px-6 py-4">
        <Button type="submit" variant="dark" label={t('eventCreate.submit')} loading={isPending} disabled={!metadataReady} />
      </div>
      {sheet === 'currency' && (
        <BottomSheetPicker
          visible
          mode="single"
          title={t('eventCreate.field.currencyLabel')}
          searchable
          options={(currencies ?? []).map((c) => ({ id: c.id, label: c.code }))}
          value={values.currency_id}
          onChange={(id) => {
            setValue('currency_id', typeof id === 'number' ? id : null, { shouldDirty: true });
            setSheet(null);
          }}
          onClose={() => setSheet(null)}
        />
      )}
      {(sheet === 'date' || sheet === 'start' || sheet === 'end') && (
        <DateTimeSheet
          mode={sheet === 'date' ? 'date' : 'time'}
          title={t(sheet === 'date' ? 'eventCreate.field.dateLabel' : sheet === 'start' ? 'eventCreate.field.timeStartLabel' : 'eventCreate.field.timeEndLabel')}
          initial={sheetStart(sheet)}
          onDone={(value) => pick(sheet, value)}
          onCancel={() => setSheet(null)}
        />
      )}
    </form>
  );
}
