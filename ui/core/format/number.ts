import { numberLocaleFor } from './locale';

/** Symbols `formatMoney` knows by currency code. */
export const CURRENCY_SYMBOLS: Readonly<Record<string, string>> = {
  EUR: '€',
  USD: '$',
  GBP: '£',
  RUB: '₽',
  RSD: 'din',
  UAH: '₴',
  KZT: '₸',
  TRY: '₺',
  PLN: 'zł',
};

/**
 * Currencies whose symbol is written after the number, with a space. Known by code as well as
 * by symbol: the service sends its own symbols ("дин." for the dinar), which no table can list.
 */
const TRAILING_CODES = new Set(['RSD', 'PLN']);
const TRAILING_SYMBOLS = new Set(['din', 'дин.', 'zł']);

export interface Currency {
  code?: string | null;
  symbol?: string | null;
}

export interface MoneyOptions {
  compact?: boolean;
}

/** A finite number from a number or a numeric text; null for anything else. */
export function toAmount(value: unknown): number | null {
  if (typeof value === 'number') return Number.isFinite(value) ? value : null;
  if (typeof value === 'string' && value.trim() !== '') {
    const n = Number(value.trim());
    return Number.isFinite(n) ? n : null;
  }
  return null;
}

const wantsCompact = (amount: number, compact: boolean | undefined) => Boolean(compact) && Math.abs(amount) >= 1000;

function compactText(amount: number): string {
  return new Intl.NumberFormat(numberLocaleFor(), { notation: 'compact', maximumFractionDigits: 1 }).format(amount);
}

/** The number in the UI's number locale; `compact` shortens values from 1,000 (1.2K). */
export function formatNumber(value: unknown, compact = false): string {
  const amount = toAmount(value);
  if (amount === null) return '';
  if (wantsCompact(amount, compact)) return compactText(amount);
  return new Intl.NumberFormat(numberLocaleFor()).format(amount);
}

function moneyNumberText(amount: number, compact: boolean | undefined): string {
  if (wantsCompact(amount, compact)) return compactText(amount);
  const decimals = Number.isInteger(amount) ? 0 : 2;
  return new Intl.NumberFormat(numberLocaleFor(), { minimumFractionDigits: decimals, maximumFractionDigits: decimals }).format(amount);
}

/** An amount with its currency: "€12.50", "1,500 din", "12 CHF", or the number alone. */
export function formatMoney(amount: unknown, currency?: Currency | null, options: MoneyOptions = {}): string {
  const value = toAmount(amount);
  if (value === null) return '';
  const number = moneyNumberText(value, options.compact);
  const code = typeof currency?.code === 'string' ? currency.code.trim() : '';
  const ownSymbol = typeof currency?.symbol === 'string' ? currency.symbol : '';
  const symbol = ownSymbol !== '' ? ownSymbol : code !== '' ? CURRENCY_SYMBOLS[code.toUpperCase()] : undefined;
  if (symbol) return TRAILING_SYMBOLS.has(symbol) || TRAILING_CODES.has(code.toUpperCase()) ? `${number} ${symbol}` : `${symbol}${number}`;
  return code !== '' ? `${number} ${code}` : number;
}

/** `formatMoney` for an order's amount given as separate currency code and symbol. */
export function formatOrderMoney(
  amount: unknown,
  currencyCode: string | null | undefined,
  currencySymbol: string | null | undefined,
  options: MoneyOptions = {},
): string {
  return formatMoney(amount, { code: currencyCode ?? '', symbol: currencySymbol || undefined }, options);
}
