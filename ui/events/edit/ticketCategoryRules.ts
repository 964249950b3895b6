import { primarySubtag } from '../../core/format';
import type { TicketCategory, TicketCategoryBody } from '../events.records';

export const CATEGORY_NAME_MAX = 100;
export const CATEGORY_PALETTE = ['#185FA5', '#534AB7', '#0F6E56', '#BA7517', '#993556', '#1F1F1E'] as const;

export interface CategoryEditorValues {
  name: string;
  price: string;
  quantity: string;
  color: string | null;
}

/** A name is text or a language map: the UI language's entry, else English, else Russian. */
export function categoryName(name: TicketCategory['name'], language: string): string | null {
  if (typeof name === 'string') return name;
  if (!name) return null;
  for (const key of [primarySubtag(language), 'en', 'ru']) {
    const v = name[key];
    if (typeof v === 'string' && v !== '') return v;
  }
  return null;
}

export function newCategoryValues(): CategoryEditorValues {
  return { name: '', price: '', quantity: '', color: null };
}

export function categoryValues(c: TicketCategory, language: string): CategoryEditorValues {
  return {
    name: categoryName(c.name, language) ?? '',
    price: typeof c.price === 'number' ? String(c.price) : '',
    quantity: typeof c.quantity === 'number' ? String(c.quantity) : '',
    color: c.color ?? null,
  };
}

export const sanitizePrice = (text: string) => text.replace(/[^\d.,]/g, '');
export const sanitizeDigits = (text: string) => text.replace(/\D/g, '');

export function categoryBody(v: CategoryEditorValues): TicketCategoryBody {
  const body: TicketCategoryBody = { color: v.color };
  const name = v.name.trim();
  if (name !== '') body.name = name;
  const price = v.price.trim();
  if (price === '') body.price = null;
  else {
    const n = Number(price.replace(',', '.'));
    if (Number.isFinite(n) && n >= 0) body.price = n;
  }
  const quantity = v.quantity.trim();
  if (quantity === '') body.quantity = null;
  else {
    const n = Number(quantity);
    if (Number.isFinite(n) && n >= 0) body.quantity = Math.round(n);
  }
  return body;
}

/** A press on the selected swatch clears it; colours compare without regard to case. */
export function toggleColor(current: string | null, pressed: string | null): string | null {
  if (pressed === null) return null;
  return current !== null && current.toLowerCase() === pressed.toLowerCase() ? null : pressed;
}

export interface CurrencyLike {
  code?: string | null;
  symbol?: string | null;
}

/** Two decimals, the symbol right before it, else the code after a space, else bare. */
export function categoryPrice(price: number, currency: CurrencyLike | null | undefined): string {
  const amount = price.toFixed(2);
  if (currency?.symbol) return `${currency.symbol}${amount}`;
  if (currency?.code) return `${amount} ${currency.code}`;
  return amount;
}

/** Own categories first, the standard one after them, each group by name in the UI language. */
export function sortCategories(list: readonly TicketCategory[], language: string): TicketCategory[] {
  const collator = new Intl.Collator(language);
  const label = (c: TicketCategory) => categoryName(c.name, language) ?? '';
  return [...list].sort((a, b) => Number(Boolean(a.is_system)) - Number(Boolean(b.is_system)) || collator.compare(label(a), label(b)));
}
