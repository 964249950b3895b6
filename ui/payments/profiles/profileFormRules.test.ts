import { describe, expect, it } from 'vitest';
import type { PaymentProfile } from '../payments.records';
import {
  buildProfileWriteRecord,
  formStateFromProfile,
  isCalendarDate,
  missingDocumentsCount,
  parseVatRate,
  profileStatus,
  profileSubtitle,
  sortCurrencies,
  validateProfileForm,
  type ProfileFormState,
} from './profileFormRules';

const form = (patch: Partial<ProfileFormState> = {}): ProfileFormState => ({ ...formStateFromProfile(null), legal_name: 'Acme', ...patch });

describe('registration date', () => {
  it.each([
    ['an ordinary day', '2019-03-14', true],
    ['29 February of a leap year', '2024-02-29', true],
    ['29 February of a common year', '2023-02-29', false],
    ['2000 is a leap year', '2000-02-29', true],
    ['1900 is not', '1900-02-29', false],
    ['the 31st of a 30-day month', '2021-04-31', false],
    ['month 13', '2021-13-01', false],
    ['day 0', '2021-01-00', false],
    ['day and month swapped, European style', '14.03.2019', false],
    ['no leading zeros', '2019-3-4', false],
    ['with a time', '2019-03-14T00:00', false],
  ])('%s: %s', (_case, text, valid) => {
    expect(isCalendarDate(text)).toBe(valid);
  });

  it('an empty date passes; a wrong one is a field error, trimmed first', () => {
    expect(validateProfileForm(form({ registration_date: '   ' }))).toEqual({});
    expect(validateProfileForm(form({ registration_date: ' 2019-03-14 ' }))).toEqual({});
    expect(validateProfileForm(form({ registration_date: '2019-02-30' }))).toEqual({ registration_date: 'paymentProfiles.profile.registrationDateInvalid' });
  });
});

describe('VAT rate', () => {
  it.each<[string, string, number | undefined]>([
    ['empty', '  ', undefined],
    ['whole number', '20', 20],
    ['decimal point', '12.5', 12.5],
    ['decimal comma', '12,5', 12.5],
    ['leading point', '.5', 0.5],
    ['blanks around', ' 7 ', 7],
  ])('%s: "%s"', (_case, text, expected) => {
    expect(parseVatRate(text)).toBe(expected);
  });

  it.each([
    ['words', 'twenty'],
    ['a percent sign', '20%'],
    ['hexadecimal', '0x14'],
    ['two commas', '1,2,3'],
    ['exponent', '1e2'],
  ])('%s is not a number: "%s"', (_case, text) => {
    expect(parseVatRate(text)).toBeNaN();
  });

  it.each<[string, Partial<ProfileFormState>, string | undefined]>([
    ['text that is no number is an error, not a silent null', { vat_applicable: true, vat_rate: 'twenty' }, 'paymentProfiles.profile.vat.rateInvalid'],
    ['above 100 %', { vat_applicable: true, vat_rate: '120' }, 'paymentProfiles.profile.vat.rateInvalid'],
    ['negative', { vat_applicable: true, vat_rate: '-1' }, 'paymentProfiles.profile.vat.rateInvalid'],
    ['zero is a rate', { vat_applicable: true, vat_rate: '0' }, undefined],
    ['a wrong rate under VAT switched off is not checked', { vat_applicable: false, vat_rate: 'twenty' }, undefined],
  ])('%s', (_case, patch, error) => {
    expect(validateProfileForm(form(patch)).vat_rate).toBe(error);
  });
});

describe('write record', () => {
  it('VAT details go only with VAT applicable, even when typed before unchecking', () => {
    const typed = { vat_payer: true, vat_rate: '12,5', vat_reason_code: 'STANDARD', vat_display_text: ' VAT incl. ' };
    expect(buildProfileWriteRecord(form({ ...typed, vat_applicable: true }))).toMatchObject({
      vat_applicable: true,
      vat_payer: true,
      vat_rate: 12.5,
      vat_reason_code: 'STANDARD',
      vat_display_text: 'VAT incl.',
    });
    expect(buildProfileWriteRecord(form({ ...typed, vat_applicable: false }))).toMatchObject({
      vat_applicable: false,
      vat_payer: false,
      vat_rate: null,
      vat_reason_code: null,
      vat_display_text: null,
    });
  });

  it('texts are trimmed, empty ones and an e-mail of blanks go as null; all fourteen fields are sent', () => {
    const record = buildProfileWriteRecord(form({ legal_name: '  Acme d.o.o. ', contact_email: '   ', tax_number: ' 1234 ', country_id: 1 }));
    expect(Object.keys(record)).toHaveLength(14);
    expect(record).toMatchObject({ legal_name: 'Acme d.o.o.', contact_email: null, tax_number: '1234', country_id: 1, default_currency_id: null, registration_date: null });
  });

  it.each<[string, Partial<ProfileFormState>, Record<string, string>]>([
    ['blank legal name', { legal_name: '   ' }, { legal_name: 'paymentProfiles.methods.fieldRequired' }],
    ['e-mail without a domain point', { contact_email: 'a@b' }, { contact_email: 'paymentProfiles.profile.contactEmailInvalid' }],
    ['e-mail with a blank inside', { contact_email: 'a b@c.d' }, { contact_email: 'paymentProfiles.profile.contactEmailInvalid' }],
    ['blank e-mail passes', { contact_email: '   ' }, {}],
    [
      'every problem at once',
      { legal_name: '', contact_email: 'x', registration_date: '2020-02-30' },
      {
        legal_name: 'paymentProfiles.methods.fieldRequired',
        contact_email: 'paymentProfiles.profile.contactEmailInvalid',
        registration_date: 'paymentProfiles.profile.registrationDateInvalid',
      },
    ],
  ])('%s', (_case, patch, errors) => {
    expect(validateProfileForm(form(patch))).toEqual(errors);
  });

  it('a stored profile fills the form: nulls as empty texts, the rate as its decimal text', () => {
    const profile = { id: 1, legal_name: 'Acme', vat_rate: 12.5, vat_applicable: true, contact_email: null, country_id: 3 } as PaymentProfile;
    expect(formStateFromProfile(profile)).toMatchObject({ vat_rate: '12.5', vat_applicable: true, vat_payer: false, contact_email: '', country_id: 3 });
  });
});

describe('currency picker order', () => {
  const currencies = [{ id: 1, code: 'RSD' }, { id: 2, code: 'eur' }, { id: 3, code: 'CHF' }, { id: 4, code: 'EUR' }, { id: 5, code: 'AMD' }];

  it('sorts by code in the language order, ignoring case, without touching the lookup list', () => {
    const sorted = sortCurrencies(currencies, 'en').map((c) => c.code.toUpperCase());
    expect(sorted).toEqual(['AMD', 'CHF', 'EUR', 'EUR', 'RSD']);
    expect(currencies[0]!.code).toBe('RSD');
  });

  it('an empty lookup gives an empty list', () => {
    expect(sortCurrencies([], 'ru')).toEqual([]);
  });
});

describe('profile card', () => {
  it.each([
    ['active', 'paymentProfiles.status.active', 'success'],
    ['needs_docs', 'paymentProfiles.status.needsDocs', 'warning'],
    ['needs_methods', 'paymentProfiles.status.needsMethods', 'warning'],
    ['restricted', 'paymentProfiles.status.restricted', 'danger'],
    ['disabled', 'paymentProfiles.status.disabled', 'danger'],
    ['suspended (unknown) reads as draft', 'paymentProfiles.status.draft', 'neutral'],
    ['toString (inherited name) reads as draft', 'paymentProfiles.status.draft', 'neutral'],
  ])('status %s', (status, key, tone) => {
    expect(profileStatus(status.split(' ')[0])).toEqual({ key, tone });
  });

  it.each([
    ['both', { country: { name: 'Serbia' }, currency: { code: 'RSD' } }, 'Serbia · RSD'],
    ['country only', { country: { name: 'Serbia' }, currency: null }, 'Serbia'],
    ['currency only', { country: null, currency: { code: 'EUR' } }, 'EUR'],
    ['neither', { country: null, currency: null }, '—'],
  ])('subtitle with %s', (_case, profile, text) => {
    expect(profileSubtitle(profile)).toBe(text);
  });

  it.each([
    ['needs documents', 'needs_docs', ['offer', 'privacy'], 2],
    ['missing pages under another status say nothing', 'needs_methods', ['offer'], 0],
    ['needs documents with an empty list', 'needs_docs', [], 0],
  ])('%s', (_case, status, missing, count) => {
    expect(missingDocumentsCount({ computed_status: status, missing_pages: missing })).toBe(count);
  });
});
