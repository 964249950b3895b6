import { useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { errorText, fieldErrorsOf } from '../../core/api';
import { BottomSheetPicker, Icon, PickerRow, SectionState, SkeletonRow } from '../../core/components';
import { changeLocale, isLocaleAvailable } from '../../core/i18n';
import { useCabinetPreferences, useUpdateCabinetPreferences } from '../../core/i18n/cabinetPreferences';
import { useCurrencies, useLanguages, useTimezones } from '../../core/i18n/lookups';
import { FullPage } from '../../core/layout';
import { toast } from '../../core/toast';
import { HeaderSaveButton } from '../me';
import {
  EMPTY_LOCALE_FORM,
  languageName,
  languageOptions,
  localeFormChanged,
  localeFormFrom,
  localeSaveBody,
  MAX_CUSTOMER_LOCALES,
  type LocaleForm,
} from './localeForm';

type Sheet = 'language' | 'timezone' | 'currency' | 'customer' | null;

/** The first field message of a refusal, else its message, else the fallback. */
function saveErrorDetail(error: unknown, fallback: string): string {
  const fields = fieldErrorsOf(error);
  const first = fields ? Object.values(fields)[0]?.[0] : undefined;
  return first || errorText(error, fallback);
}

/** Cabinet language, time zone, display currency and the languages offered to buyers. */
export function LocaleSettingsScreen() {
  const { t } = useTranslation();
  const prefs = useCabinetPreferences();
  const languages = useLanguages();
  const timezones = useTimezones();
  const currencies = useCurrencies();
  const update = useUpdateCabinetPreferences();
  const [form, setForm] = useState<LocaleForm>(EMPTY_LOCALE_FORM);
  const [filled, setFilled] = useState(false);
  const [sheet, setSheet] = useState<Sheet>(null);

  // Filled once from the first answer; later refetches leave the organizer's edits alone.
  if (!filled && prefs.data) {
    setForm(localeFormFrom(prefs.data));
    setFilled(true);
  }

  const changed = filled && localeFormChanged(form, prefs.data);
  const languageChoices = useMemo(() => languageOptions(languages.data ?? [], form.locale), [languages.data, form.locale]);
  const customerChoices = useMemo(() => languageOptions(languages.data ?? [], ''), [languages.data]);
  const zoneChoices = useMemo(() => (timezones.data ?? []).map((z) => ({ id: z, label: z })), [timezones.data]);
  const currencyChoices = useMemo(() => (currencies.data ?? []).map((c) => ({ id: Number(c.id), label: c.code })), [currencies.data]);
  const currencyCode = currencies.data?.find((c) => Number(c.id) === form.currencyId)?.code;

  const save = () => {
    if (update.isPending || !changed) return;
    update.mutate(localeSaveBody(form), {
      onSuccess: (saved) => {
        setForm(localeFormFrom(saved));
        void changeLocale(saved.locale);
        toast.show({ type: 'success', text1: t('settingsLocalePage.saved') });
      },
      onError: (error) =>
        toast.show({ type: 'error', text1: t('settingsLocalePage.saveError'), text2: saveErrorDetail(error, t('settingsLocalePage.saveError')) }),
    });
  };

  const firstLoad = prefs.isPending && !prefs.data;
  const failed = prefs.isError && !prefs.data;

  return (
    <FullPage
      title={t('settingsLocalePage.title')}
      fallback="/settings"
      actions={<HeaderSaveButton label={t('settingsLocalePage.save')} onPress={save} disabled={!changed} saving={update.isPending} />}
    >
      <div className="mx-auto flex w-full max-w-[640px] flex-col gap-4 px-6 py-6">
        <p className="text-sm text-ink-secondary">{t('settingsLocalePage.hint')}</p>
        {failed ? (
          <SectionState
            icon="alert-triangle"
            title={t('common.error')}
            description={t('settingsLocalePage.loadError')}
            actionLabel={t('common.retry')}
            onActionPress={() => void prefs.refetch()}
          />
        ) : firstLoad ? (
          <div>
            {[56, 56, 56, 120].map((h, i) => (
              <SkeletonRow key={i} height={h} />
            ))}
          </div>
        ) : (
          <>
            <div className="flex flex-col gap-1.5">
              <PickerRow
                icon="globe"
                label={t('settingsLocalePage.language')}
                value={form.locale ? languageName(languages.data, form.locale) : ''}
                placeholder={t('settingsLocalePage.language')}
                onPress={() => setSheet('language')}
              />
              {form.locale !== '' && !isLocaleAvailable(form.locale) && (
                <p className="text-xs text-ink-secondary">{t('settingsLocalePage.localeMobileFallbackHint')}</p>
              )}
            </div>
            <PickerRow
              icon="clock"
              label={t('settingsLocalePage.timezone')}
              value={form.timezone}
              placeholder={t('settingsLocalePage.selectTimezone')}
              onPress={() => setSheet('timezone')}
            />
            <PickerRow
              icon="dollar-sign"
              label={t('settingsLocalePage.currency')}
              value={currencyCode ?? ''}
              placeholder={t('settingsLocalePage.currencyNone')}
              onPress={() => setSheet('currency')}
            />
            <div className="flex flex-col gap-3 rounded-2xl border border-line p-4">
              <h2 className="text-base font-semibold text-ink">{t('settingsLocalePage.customerLocales')}</h2>
              <p className="text-sm text-ink-secondary">{t('settingsLocalePage.customerLocalesHint')}</p>
              {form.customerLocales.length === 0 ? (
                <p className="text-sm text-danger">{t('settingsLocalePage.customerLocalesEmpty')}</p>
              ) : (
                <ul className="flex flex-wrap gap-2">
                  {form.customerLocales.map((code) => (
                    <li key={code} className="flex items-center gap-1 rounded-full bg-surface-secondary py-1 pl-3 pr-1 text-sm text-ink">
                      {languageName(languages.data, code)}
                      <button
                        type="button"
                        aria-label={t('common.delete')}
                        onClick={() => setForm((f) => ({ ...f, customerLocales: f.customerLocales.filter((c) => c !== code) }))}
                        className="flex h-6 w-6 items-center justify-center rounded-full text-ink-secondary hover:bg-line"
                      >
                        <Icon name="x" size={14} />
                      </button>
                    </li>
                  ))}
                </ul>
              )}
              <button
                type="button"
                onClick={() => setSheet('customer')}
                className="flex items-center gap-2 self-start rounded-xl px-1 py-1 text-sm font-semibold text-primary hover:underline"
              >
                <Icon name="plus" size={16} />
                {t('settingsLocalePage.addLanguage')}
              </button>
            </div>
          </>
        )}
      </div>
      <BottomSheetPicker
        visible={sheet === 'language'}
        title={t('settingsLocalePage.language')}
        options={languageChoices}
        value={form.locale || null}
        onChange={(id) => setForm((f) => ({ ...f, locale: id === null ? f.locale : String(id) }))}
        onClose={() => setSheet(null)}
        searchable
        searchPlaceholder={t('settingsLocalePage.searchLanguage')}
        emptyText={t('settingsLocalePage.noLanguageResults')}
      />
      <BottomSheetPicker
        visible={sheet === 'timezone'}
        title={t('settingsLocalePage.timezone')}
        options={zoneChoices}
        value={form.timezone || null}
        onChange={(id) => setForm((f) => ({ ...f, timezone: id === null ? f.timezone : String(id) }))}
        onClose={() => setSheet(null)}
        searchable
        searchPlaceholder={t('settingsLocalePage.searchTimezone')}
        emptyText={t('settingsLocalePage.noTimezoneResults')}
      />
      <BottomSheetPicker
        visible={sheet === 'currency'}
        title={t('settingsLocalePage.currency')}
        options={currencyChoices}
        value={form.currencyId}
        onChange={(id) => setForm((f) => ({ ...f, currencyId: id === null ? null : Number(id) }))}
        onClose={() => setSheet(null)}
        searchable
        emptyText={t('common.nothingFound')}
        allowClear
        clearLabel={t('settingsLocalePage.currencyNone')}
      />
      <BottomSheetPicker
        mode="multi"
        visible={sheet === 'customer'}
        title={t('settingsLocalePage.customerLocales')}
        options={customerChoices}
        value={form.customerLocales}
        onChange={(ids) => setForm((f) => ({ ...f, customerLocales: ids.map(String) }))}
        onClose={() => setSheet(null)}
        searchable
        searchPlaceholder={t('settingsLocalePage.searchLanguage')}
        emptyText={t('settingsLocalePage.noLanguageResults')}
        maxSelected={MAX_CUSTOMER_LOCALES}
      />
    </FullPage>
  );
}
