import { useQuery } from '@tanstack/react-query';
import * as z from 'zod/mini';
import { apiGet } from '../api';
import { settingsKeys } from '../query/keys';

const id = z.union([z.number(), z.string()]);
export const languageSchema = z.looseObject({ code: z.string(), name: z.string() });
export const currencySchema = z.looseObject({ id, code: z.string() });
export const countrySchema = z.looseObject({ id, name: z.string() });
export type Language = z.infer<typeof languageSchema>;
export type Currency = z.infer<typeof currencySchema>;
export type Country = z.infer<typeof countrySchema>;

/** Lookup lists change rarely: a day before they are asked for again. */
const LOOKUP_STALE_MS = 24 * 60 * 60 * 1000;

export const lookupsApi = {
  languages: async () => z.array(languageSchema).parse(await apiGet('/settings/languages')),
  currencies: async () => z.array(currencySchema).parse(await apiGet('/settings/currencies')),
  timezones: async () => z.array(z.string()).parse(await apiGet('/settings/timezones')),
  countries: async () => z.array(countrySchema).parse(await apiGet('/settings/countries')),
};

export function useLanguages() {
  return useQuery({ queryKey: settingsKeys.languages(), queryFn: lookupsApi.languages, staleTime: LOOKUP_STALE_MS });
}

export function useCurrencies() {
  return useQuery({ queryKey: settingsKeys.currencies(), queryFn: lookupsApi.currencies, staleTime: LOOKUP_STALE_MS });
}

export function useTimezones() {
  return useQuery({ queryKey: settingsKeys.timezones(), queryFn: lookupsApi.timezones, staleTime: LOOKUP_STALE_MS });
}

export function useCountries() {
  return useQuery({ queryKey: settingsKeys.countries(), queryFn: lookupsApi.countries, staleTime: LOOKUP_STALE_MS });
}
