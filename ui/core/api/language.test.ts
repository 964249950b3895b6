import { describe, expect, it } from 'vitest';
import { resolveRequestLanguage } from './language';

describe('resolveRequestLanguage', () => {
  it.each<[string, string | undefined, string[], string]>([
    ['the UI language when supported', 'ru', ['en-US'], 'ru'],
    ['the UI language in any case', 'SR', ['ru-RU'], 'sr'],
    ['the system language when the UI one is not supported', 'de', ['sr-Latn-RS', 'en'], 'sr'],
    ['the system language with an underscore tag', 'de', ['ru_RU'], 'ru'],
    ['only the first system locale counts', 'de', ['fr-FR', 'ru-RU'], 'en'],
    ['a regional UI tag is not a supported code', 'ru-RU', ['fr'], 'en'],
    ['English without any hint', undefined, [], 'en'],
  ])('%s', (_case, ui, system, expected) => {
    expect(resolveRequestLanguage(ui, system)).toBe(expected);
  });
});
