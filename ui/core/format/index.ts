export {
  formatClockTime,
  formatDateInTimezone,
  formatEventDate,
  formatEventDateTime,
  formatLongDate,
  formatRelativeTime,
  formatShortDate,
  formatShortDateTime,
  toDate,
  type DateInput,
} from './date';
export { dateLocaleFor, intlLocaleFor, numberLocaleFor, primarySubtag } from './locale';
export {
  CURRENCY_SYMBOLS,
  formatMoney,
  formatNumber,
  formatOrderMoney,
  toAmount,
  type Currency,
  type MoneyOptions,
} from './number';
