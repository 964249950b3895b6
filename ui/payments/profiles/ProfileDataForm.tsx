import { useMemo, useState, type FormEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { BottomSheetPicker, Button, Input, PickerRow, type PickerId } from '../../core/components';
import { useCountries, useCurrencies } from '../../core/i18n/lookups';
import type { PaymentProfile, PaymentProfileWrite } from '../payments.records';
import {
  buildProfileWriteRecord,
  formStateFromProfile,
  sortCurrencies,
  validateProfileForm,
  VAT_REASON_CODES,
  type ProfileFormErrors,
  type ProfileFormState,
} from './profileFormRules';

export interface ProfileDataFormProps {
  profile?: PaymentProfile | null;
  isPending: boolean;
  submitLabel: string;
  onSubmit: (record: PaymentProfileWrite) => Promise<unknown>;
}

type Sheet = 'country' | 'currency' | 'reason' | null;

/** The profile's legal data and VAT box; refilled when the profile's id or updated_at changes. */
export function ProfileDataForm(props: ProfileDataFormProps) {
  const revision = `${props.profile?.id ?? 'new'}:${props.profile?.updated_at ?? ''}`;
  return <Form key={revision} {...props} />;
}

function Form({ profile, isPending, submitLabel, onSubmit }: ProfileDataFormProps) {
  const { t, i18n } = useTranslation();
  const [state, setState] = useState<ProfileFormState>(() => formStateFromProfile(profile));
  const [errors, setErrors] = useState<ProfileFormErrors>({});
  const [sheet, setSheet] = useState<Sheet>(null);
  const countries = useCountries();
  const currencies = useCurrencies();
  const sortedCurrencies = useMemo(() => sortCurrencies(currencies.data ?? [], i18n.language), [currencies.data, i18n.language]);

  const set = <K extends keyof ProfileFormState>(key: K, value: ProfileFormState[K]) => setState((s) => ({ ...s, [key]: value }));
  const text = (key: keyof ProfileFormState) => ({
    value: state[key] as string,
    onChange: (e: { target: { value: string } }) => set(key, e.target.value as never),
  });
  const error = (key: keyof ProfileFormErrors) => (errors[key] ? t(errors[key]!) : null);

  const countryName = countries.data?.find((c) => c.id === state.country_id)?.name ?? profile?.country?.name ?? null;
  const currencyCode = currencies.data?.find((c) => c.id === state.default_currency_id)?.code ?? profile?.currency?.code ?? null;
  const reason = VAT_REASON_CODES.find((r) => r.code === state.vat_reason_code);

  const submit = (event: FormEvent) => {
    event.preventDefault();
    if (isPending) return;
    const found = validateProfileForm(state);
    setErrors(found);
    if (Object.keys(found).length > 0) return;
    // The screen shows the failure; the form keeps what was typed.
    onSubmit(buildProfileWriteRecord(state)).catch(() => undefined);
  };

  return (
    <form className="flex flex-col gap-4" onSubmit={submit} noValidate>
      <Input label={`${t('paymentProfiles.profile.legalName')} *`} autoCapitalize="words" error={error('legal_name')} {...text('legal_name')} />
      <PickerRow
        icon="globe"
        label={t('paymentProfiles.profile.country')}
        value={countryName}
        placeholder={t('paymentProfiles.profile.countryPlaceholder')}
        onPress={() => setSheet('country')}
      />
      <PickerRow
        icon="dollar-sign"
        label={t('paymentProfiles.profile.defaultCurrency')}
        value={currencyCode}
        placeholder={t('paymentProfiles.profile.currencyPlaceholder')}
        onPress={() => setSheet('currency')}
      />
      <Input label={t('paymentProfiles.profile.contactEmail')} type="email" autoCapitalize="none" inputMode="email" error={error('contact_email')} {...text('contact_email')} />
      <Input label={t('paymentProfiles.profile.supportPhone')} type="tel" inputMode="tel" {...text('support_phone')} />
      <Input label={t('paymentProfiles.profile.taxNumber')} autoCapitalize="characters" {...text('tax_number')} />
      <Input label={t('paymentProfiles.profile.registrationNumber')} {...text('registration_number')} />
      <Input
        label={t('paymentProfiles.profile.registrationDate')}
        placeholder="YYYY-MM-DD"
        autoCapitalize="none"
        error={error('registration_date')}
        {...text('registration_date')}
      />
      <Input label={t('paymentProfiles.profile.legalAddress')} multiline numberOfLines={3} {...text('legal_address')} />

      <fieldset className="flex flex-col gap-3 rounded-2xl border border-line p-4">
        <legend className="px-1 text-sm font-semibold text-ink">{t('paymentProfiles.profile.vat.title')}</legend>
        <Check label={t('paymentProfiles.profile.vat.applicable')} checked={state.vat_applicable} onChange={(v) => set('vat_applicable', v)} />
        {state.vat_applicable && (
          <>
            <Check label={t('paymentProfiles.profile.vat.payer')} checked={state.vat_payer} onChange={(v) => set('vat_payer', v)} />
            <Input label={t('paymentProfiles.profile.vat.rate')} placeholder="0.00" inputMode="decimal" error={error('vat_rate')} {...text('vat_rate')} />
            <PickerRow
              label={t('paymentProfiles.profile.vat.reasonCode')}
              value={reason ? t(reason.key) : null}
              placeholder={t('paymentProfiles.profile.vat.reasonCodePlaceholder')}
              onPress={() => setSheet('reason')}
            />
            <Input
              label={t('paymentProfiles.profile.vat.displayText')}
              placeholder={t('paymentProfiles.profile.vat.displayTextPlaceholder')}
              {...text('vat_display_text')}
            />
          </>
        )}
      </fieldset>

      <Button type="submit" variant="dark" label={submitLabel} loading={isPending} />

      <BottomSheetPicker
        visible={sheet === 'country'}
        title={t('paymentProfiles.profile.country')}
        options={(countries.data ?? []).map((c) => ({ id: c.id, label: c.name }))}
        value={state.country_id}
        onChange={(id: PickerId | null) => set('country_id', typeof id === 'number' ? id : null)}
        onClose={() => setSheet(null)}
        searchable
        searchPlaceholder={t('paymentProfiles.profile.searchCountry')}
        emptyText={t('paymentProfiles.profile.noCountryResults')}
        allowClear
      />
      <BottomSheetPicker
        visible={sheet === 'currency'}
        title={t('paymentProfiles.profile.defaultCurrency')}
        options={sortedCurrencies.map((c) => ({ id: c.id, label: c.code }))}
        value={state.default_currency_id}
        onChange={(id: PickerId | null) => set('default_currency_id', typeof id === 'number' ? id : null)}
        onClose={() => setSheet(null)}
        searchable
        allowClear
      />
      <BottomSheetPicker
        visible={sheet === 'reason'}
        title={t('paymentProfiles.profile.vat.reasonCode')}
        options={VAT_REASON_CODES.map((r) => ({ id: r.code, label: t(r.key) }))}
        value={state.vat_reason_code === '' ? null : state.vat_reason_code}
        onChange={(id: PickerId | null) => set('vat_reason_code', typeof id === 'string' ? id : '')}
        onClose={() => setSheet(null)}
        allowClear
      />
    </form>
  );
}

function Check({ label, checked, onChange }: { label: string; checked: boolean; onChange: (value: boolean) => void }) {
  return (
    <label className="flex cursor-pointer items-center gap-3 text-base text-ink">
      <input type="checkbox" className="h-5 w-5 accent-[#185FA5]" checked={checked} onChange={(e) => onChange(e.target.checked)} />
      {label}
    </label>
  );
}
