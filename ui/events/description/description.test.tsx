import { render } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { openingDocument, isBlockDocument } from './descriptionDocument';
import { DescriptionView, hasVisibleDescription, safeImageUrl } from './DescriptionView';

const doc = (...blocks: object[]) => JSON.stringify({ time: 1, version: '2.28.2', blocks: blocks.map((b, i) => ({ id: `b${i}`, ...b })) });

describe('opening document', () => {
  it.each([
    ['plain text becomes one paragraph', 'Doors at 7', [{ type: 'paragraph', data: { text: 'Doors at 7' } }]],
    ['plain text is escaped, since it never was markup', ' Rock & <Roll> ', [{ type: 'paragraph', data: { text: 'Rock &amp; &lt;Roll&gt;' } }]],
    ['nothing gives one empty paragraph', null, [{ type: 'paragraph', data: { text: '' } }]],
    ['a document with no blocks gives one empty paragraph', doc(), [{ type: 'paragraph', data: { text: '' } }]],
  ])('%s', (_case, stored, blocks) => {
    expect(openingDocument(stored).blocks).toMatchObject(blocks);
  });

  it('keeps a table block with its id, data and tunes', () => {
    const table = { id: 'tbl', type: 'table', data: { content: [['a', 'b']] }, tunes: { t: 1 } };
    expect(openingDocument(JSON.stringify({ blocks: [table] })).blocks).toEqual([table]);
  });

  it.each([
    ['a block document', doc({ type: 'paragraph', data: { text: 'x' } }), true],
    ['plain text', 'Doors at 7', false],
    ['broken JSON', '{not json', false],
    ['a JSON list', '[1,2]', false],
  ])('isBlockDocument: %s', (_case, text, expected) => {
    expect(isBlockDocument(text)).toBe(expected);
  });
});

describe('description as readers see it', () => {
  const rendered = (description: string) => render(<DescriptionView description={description} />).container;

  it('draws a heading, a list and a picture from their blocks', () => {
    const view = rendered(
      doc(
        { type: 'header', data: { text: 'Lineup', level: 2 } },
        { type: 'list', data: { style: 'ordered', items: ['first', { content: 'second' }] } },
        { type: 'image', data: { file: { url: 'http://127.0.0.1:1/api/organizer/v1/media/events/1-a.png' }, caption: 'Stage &amp; lights' } },
      ),
    );
    expect(view.querySelector('h4')?.textContent).toBe('Lineup');
    expect([...view.querySelectorAll('ol li')].map((li) => li.textContent)).toEqual(['first', 'second']);
    expect(view.querySelector('img')?.getAttribute('src')).toBe('http://127.0.0.1:1/api/organizer/v1/media/events/1-a.png');
    expect(view.querySelector('figcaption')?.textContent).toBe('Stage & lights');
  });

  it.each([
    ['a script tag in a paragraph is dropped, its content shown as text', doc({ type: 'paragraph', data: { text: '<script>window.hit=1</script>Hi' } }), 'window.hit=1Hi'],
    ['an image tag with a handler', doc({ type: 'paragraph', data: { text: 'A<img src=x onerror="window.hit=1">B' } }), 'AB'],
    ['escaped markup shows as its text', doc({ type: 'paragraph', data: { text: '&lt;b&gt;bold&lt;/b&gt;' } }), '<b>bold</b>'],
    ['plain text with tags is text', '<i>not markup</i>', '<i>not markup</i>'],
  ])('stored HTML is never inserted as markup: %s', (_case, description, text) => {
    const view = rendered(description);
    expect(view.querySelector('script, img, b, i')).toBeNull();
    expect(view.textContent).toBe(text);
  });

  it.each([
    ['https', 'https://cdn.example/x.png', 'https://cdn.example/x.png'],
    ['javascript', 'javascript:alert(1)', null],
    ['data', 'data:image/png;base64,AAAA', null],
    ['not an address', 'x.png', null],
  ])('picture addresses: %s', (_case, url, safe) => {
    expect(safeImageUrl(url)).toBe(safe);
  });

  it.each([
    ['only an image without address', doc({ type: 'image', data: { caption: 'x' } }), false],
    ['only tags', doc({ type: 'paragraph', data: { text: '<br>' } }), false],
    ['plain text', 'Doors at 7', true],
    ['a code block', doc({ type: 'code', data: { code: 'x' } }), true],
    ['nothing', '  ', false],
  ])('hasVisibleDescription: %s', (_case, description, visible) => {
    expect(hasVisibleDescription(description)).toBe(visible);
  });
});
