import { describe, expect, it } from 'vitest';
import type { CustomField, TicketCategory } from '../events.records';
import { fieldBody, fieldSaveError, movedOrder, newFieldValues, optionsList } from './customFieldRules';
import { categoryBody, categoryName, categoryPrice, categoryValues, sortCategories, toggleColor } from './ticketCategoryRules';

describe('ticket category rules', () => {
  it.each([
    ['price "9,5" is 9.5', { price: '9,5' }, { price: 9.5 }],
    ['price emptied is free (null)', { price: '' }, { price: null }],
    ['quantity emptied is unlimited', { quantity: '' }, { quantity: null }],
    ['quantity "12" is 12', { quantity: '12' }, { quantity: 12 }],
    ['odd price "1.2.3" is left out', { price: '1.2.3' }, {}],
  ])('%s', (_c, change, expected) => {
    const body = categoryBody({ name: ' VIP ', price: '', quantity: '', color: null, ...change });
    expect(body).toMatchObject({ name: 'VIP', ...expected });
    if (!('price' in expected) && !('quantity' in expected)) expect(body).not.toHaveProperty('price');
  });

  it.each([
    ['the symbol before', { symbol: '€', code: 'EUR' }, '€9.50'],
    ['the code after', { code: 'RSD' }, '9.50 RSD'],
    ['bare', null, '9.50'],
  ])('price with %s', (_c, currency, text) => expect(categoryPrice(9.5, currency)).toBe(text));

  it.each([
    ['#185FA5', '#185fa5', null],
    [null, '#185FA5', '#185FA5'],
    ['#185FA5', '#534AB7', '#534AB7'],
    ['#185FA5', null, null],
  ])('colour %j pressed %j → %j', (current, pressed, expected) => expect(toggleColor(current, pressed)).toBe(expected));

  it('names from a language map: UI language, then en, then ru', () => {
    expect(categoryName({ en: 'Entry', sr: 'Ulaz' }, 'sr-Latn')).toBe('Ulaz');
    expect(categoryName({ ru: 'Вход' }, 'sr')).toBe('Вход');
    expect(categoryValues({ id: 1, name: { de: 'x' } }, 'en').name).toBe('');
  });

  it('the standard category goes last, the others by name', () => {
    const list: TicketCategory[] = [
      { id: 1, name: 'Standard', is_system: true },
      { id: 2, name: 'VIP' },
      { id: 3, name: 'Balcony' },
    ];
    expect(sortCategories(list, 'en').map((c) => c.id)).toEqual([3, 2, 1]);
  });
});

describe('checkout question rules', () => {
  const q = (id: number, required: boolean): CustomField => ({ id, label: `Q${id}`, type: 'short_text', required, options: null, is_active: true });
  const twoRequired = [q(1, true), q(2, true), q(3, false)];

  it('options split at lines and semicolons', () => expect(optionsList('S; M\nL;;')).toEqual(['S', 'M', 'L']));

  it.each<[string, Partial<ReturnType<typeof newFieldValues>>, CustomField | null, readonly CustomField[], string | null]>([
    ['blank label', { label: '  ' }, null, [], 'customFields.error.labelRequired'],
    ['one choice option', { label: 'Ok?', type: 'single_choice', optionsText: 'Yes' }, null, [], 'customFields.error.optionsRequired'],
    ['third required, new', { label: 'X', required: true }, null, twoRequired, 'customFields.error.requiredLimit'],
    ['a required one saved required', { label: 'X', required: true }, twoRequired[0]!, twoRequired, null],
    ['optional one turned required', { label: 'X', required: true }, twoRequired[2]!, twoRequired, 'customFields.error.requiredLimit'],
    ['two options are enough', { label: 'Size', type: 'multiple_choice', optionsText: 'S;M' }, null, [], null],
  ])('%s', (_c, change, editing, all, expected) => {
    expect(fieldSaveError({ ...newFieldValues(), ...change }, all, editing)).toBe(expected);
  });

  it('a text question sends null options even with leftover lines', () => {
    expect(fieldBody({ ...newFieldValues(), label: 'Badge', optionsText: 'a\nb' }).options).toBeNull();
  });

  it.each([
    ['up from the second', 1, -1, [2, 1, 3]],
    ['down from the first', 0, 1, [2, 1, 3]],
    ['down from the last', 2, 1, null],
    ['up from the first', 0, -1, null],
  ] as const)('move %s', (_c, index, step, expected) => {
    expect(movedOrder([{ id: 1 }, { id: 2 }, { id: 3 }], index, step)).toEqual(expected);
  });
});
