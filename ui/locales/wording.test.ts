import { describe, expect, it } from 'vitest';
import { flatten } from '../tooling/i18nKeys.mjs';
import ru from './ru.json';
import sr from './sr.json';

// Wording the tables agreed on: one word per thing, one quotation style, one form of address.
// Each row is a form that crept in before and reads wrong next to the rest.
const texts = (table: object) => [...flatten(table)].map(([key, text]) => [key, String(text)] as const);

describe('built-in wording', () => {
  it.each<[string, object, RegExp]>([
    ['Russian says e-mail, not the colloquial "почта"', ru, /почт/i],
    ['Russian "Офлайн-режим готов", not "Офлайн готов"', ru, /Офлайн готов/],
    ['Serbian says "ulaznica" for a ticket, never "karta"', sr, /\bkart[aeiuo]?\b|\bkarata\b/i],
    ['Serbian quotes „…“ only', sr, /[«»”]/],
    ['Serbian says "e-pošta", never "imejl" or bare "pošta"', sr, /imejl|(?<!e-)pošt/i],
    ['Serbian addresses the user formally ("Pokušajte", not "Pokušaj")', sr, /\bPokušaj ponovo\b|\bPrimaj\b/],
  ])('%s', (_case, table, wrong) => {
    expect(texts(table).filter(([, text]) => wrong.test(text))).toEqual([]);
  });
});
