import { describe, expect, it } from 'vitest';
import { categoryName, descriptionToText, heroImage } from './eventText';

const doc = (blocks: unknown[]) => JSON.stringify({ time: 1, version: '2.28.2', blocks });

describe('description as plain text', () => {
  it.each<[string, string | null | undefined, string]>([
    ['empty', '   ', ''],
    ['absent', null, ''],
    ['plain text is kept, trimmed', '  Doors at 7 \n Bring a friend ', 'Doors at 7 \n Bring a friend'],
    [
      'a header and a list of two items',
      doc([
        { id: 'a', type: 'header', data: { text: 'Lineup', level: 2 } },
        { id: 'b', type: 'list', data: { style: 'unordered', items: ['first', 'second'] } },
      ]),
      'Lineup\n\n• first\n\n• second',
    ],
    ['tags are removed from texts and items', doc([{ type: 'paragraph', data: { text: 'Hello <b>world</b><br>' } }, { type: 'list', data: { items: ['<i>one</i> '] } }]), 'Hello world\n\n• one'],
    ['blank texts, blank items and non-strings are skipped', doc([{ type: 'paragraph', data: { text: '  ' } }, { type: 'list', data: { items: [' ', 3, 'x'] } }, { type: 'delimiter', data: {} }]), '• x'],
    ['broken JSON is shown as it is', '{not json', '{not json'],
    ['JSON without blocks is shown as it is', '{"text":"hi"}', '{"text":"hi"}'],
    ['an array is not a document', '["a","b"]', '["a","b"]'],
    ['a document with nothing to show falls back to its text', doc([{ type: 'image', data: { file: { url: 'x' } } }]), doc([{ type: 'image', data: { file: { url: 'x' } } }])],
  ])('%s', (_case, input, expected) => {
    expect(descriptionToText(input)).toBe(expected);
  });
});

describe('category name', () => {
  it.each<[string, Parameters<typeof categoryName>[0], string, string | null]>([
    ['a plain name', 'VIP', 'en', 'VIP'],
    ['an empty plain name', '  ', 'en', null],
    ['the UI language first', { en: 'Standard', ru: 'Стандарт' }, 'ru-RU', 'Стандарт'],
    ['English when the UI language is missing', { en: 'Standard', ru: 'Стандарт' }, 'sr', 'Standard'],
    ['Russian before Serbian', { sr: 'Standardna', ru: 'Стандарт' }, 'de', 'Стандарт'],
    ['a blank entry is skipped', { en: ' ', sr: 'Standardna' }, 'en', 'Standardna'],
    ['the first non-blank name of other languages', { de: '', fr: 'Normal', it: 'Normale' }, 'en', 'Normal'],
    ['no name at all', { de: null }, 'en', null],
    ['absent', undefined, 'en', null],
  ])('%s', (_case, name, language, expected) => {
    expect(categoryName(name, language)).toBe(expected);
  });
});

describe('hero image', () => {
  it.each<[string, Parameters<typeof heroImage>[0], string | null]>([
    ['the first photo after a video', [{ id: 1, url: 'v.mp4', mime_type: 'video/mp4' }, { id: 2, url: 'p.jpg', mime_type: 'image/jpeg' }], 'p.jpg'],
    ['an untyped medium is a photo', [{ id: 1, url: 'p.png' }], 'p.png'],
    ['a medium without address is skipped', [{ id: 1, url: '', mime_type: 'image/png' }], null],
    ['only videos', [{ id: 1, url: 'v.mp4', mime_type: 'video/mp4' }], null],
    ['none', undefined, null],
  ])('%s', (_case, media, expected) => {
    expect(heroImage(media)).toBe(expected);
  });
});
