import { describe, expect, it } from 'vitest';
import { moveBlock, removeBlock } from './blockOps';
import {
  createEditorJsData,
  createImageBlock,
  createParagraphBlock,
  decodeHtmlEntities,
  isEditorJsDataEmpty,
  newBlockId,
  normalizeEditorJsData,
  storedToPlain,
  storedToTyped,
  stripHtml,
  typedToStored,
  type EditorJsBlock,
  type EditorJsData,
} from './editorJsData';

const doc = (blocks: Array<Partial<EditorJsBlock> & { type: string }>): EditorJsData => ({
  time: 1,
  version: '2.28.2',
  blocks: blocks.map((b, i) => ({ id: `b${i}`, data: {}, ...b })),
});

describe('normalizeEditorJsData', () => {
  it.each([
    ['nothing', undefined],
    ['text that is not JSON', 'Doors at 7'],
    ['a JSON number', '42'],
    ['blocks that are not a list', { blocks: {} }],
  ])('%s gives none', (_case, value) => {
    expect(normalizeEditorJsData(value)).toBeUndefined();
  });

  it('reads JSON text and keeps unknown kinds with their id, data and tunes', () => {
    const table = { id: 'tbl1', type: 'table', data: { content: [['a']] }, tunes: { align: 'left' } };
    const result = normalizeEditorJsData(JSON.stringify({ time: 5, version: '2.20', blocks: [table, 'junk', { type: 3 }] }));
    expect(result).toEqual({ time: 5, version: '2.20', blocks: [table] });
  });

  it('gives a block without id a new 10-character id, and missing data an empty object', () => {
    const [block] = normalizeEditorJsData({ blocks: [{ type: 'paragraph' }] })!.blocks;
    expect(block!.id).toMatch(/^[A-Za-z0-9_-]{10}$/);
    expect(block!.data).toEqual({});
  });

  it('turns list items of objects into strings', () => {
    const [block] = normalizeEditorJsData({ blocks: [{ id: 'l', type: 'list', data: { items: [{ content: 'a' }, { text: 'b' }, 'c', 7] } }] })!.blocks;
    expect(block!.data.items).toEqual(['a', 'b', 'c', '']);
  });

  it('moves an image address given as url into file.url', () => {
    const [block] = normalizeEditorJsData({ blocks: [{ id: 'i', type: 'image', data: { url: 'https://x/y.png', file: { size: 3 } } }] })!.blocks;
    expect(block!.data.file).toEqual({ size: 3, url: 'https://x/y.png' });
  });
});

describe('isEditorJsDataEmpty', () => {
  it.each<[string, EditorJsData | undefined, boolean]>([
    ['no document', undefined, true],
    ['no blocks', doc([]), true],
    ['one empty paragraph', createEditorJsData(), true],
    ['paragraphs holding only tags', doc([{ type: 'paragraph', data: { text: '<br>' } }, { type: 'paragraph', data: { text: ' <b> </b> ' } }]), true],
    ['a heading with text', doc([{ type: 'header', data: { text: 'Terms', level: 2 } }]), false],
    ['a list of blank items', doc([{ type: 'list', data: { items: ['', ' <i></i>'] } }]), true],
    ['a list with one item', doc([{ type: 'list', data: { items: ['', 'pay'] } }]), false],
    ['an image without address', doc([{ type: 'image', data: { caption: 'x' } }]), true],
    ['an image with address', doc([{ type: 'image', data: { file: { url: 'https://x/y.png' } } }]), false],
    ['a code block alone', doc([{ type: 'code', data: {} }]), false],
    ['a delimiter alone', doc([{ type: 'delimiter' }]), false],
    ['a paragraph whose text is not a string', doc([{ type: 'paragraph', data: { text: 5 } }]), true],
  ])('%s', (_case, document, empty) => {
    expect(isEditorJsDataEmpty(document)).toBe(empty);
  });
});

describe('texts', () => {
  it.each([
    ['tags removed', '<p>Rock <b>&amp;</b> Roll</p>', 'Rock &amp; Roll'],
    ['an unclosed "<" runs to the end', 'a < b', 'a < b'],
    ['not a string', 5, ''],
  ])('stripHtml: %s', (_case, text, plain) => {
    expect(stripHtml(text)).toBe(plain);
  });

  it.each([
    ['ampersand', 'Rock &amp; Roll', 'Rock & Roll'],
    // One pass: "&amp;lt;" is what someone typed as "&lt;", not "<".
    ['&amp;lt; is decoded once, to the typed "&lt;"', '&amp;lt;', '&lt;'],
    ['quotes and spaces', '&quot;a&#39;&nbsp;b&quot;', '"a\' b"'],
    ['not a string', null, ''],
  ])('decodeHtmlEntities: %s', (_case, text, decoded) => {
    expect(decodeHtmlEntities(text)).toBe(decoded);
  });
});

describe('typed text in blocks that carry HTML', () => {
  it.each([
    ['an ampersand', 'Rock & Roll', 'Rock &amp; Roll'],
    ['a script tag is text, not markup', '<script>alert(1)</script>', '&lt;script&gt;alert(1)&lt;/script&gt;'],
    ['an image tag with a handler', '<img src=x onerror="go()">', '&lt;img src=x onerror=&quot;go()&quot;&gt;'],
    ['quotes', `say "hi" it's`, 'say &quot;hi&quot; it&#39;s'],
    ['line breaks become <br>', 'one\ntwo\r\nthree', 'one<br>two<br>three'],
    ['a typed entity stays what was typed', '&lt;', '&amp;lt;'],
    ['a typed <br> is text too', 'a<br>b', 'a&lt;br&gt;b'],
    ['plain text is unchanged', 'Doors at 7', 'Doors at 7'],
  ])('%s', (_case, typed, stored) => {
    expect(typedToStored(typed)).toBe(stored);
    // What is stored reads back as exactly what was typed (line ends as \n).
    expect(storedToTyped(stored)).toBe(typed.replace(/\r\n/g, '\n'));
  });

  it.each([
    ['markup from elsewhere shows as text in the field', 'Hello <b>bold</b>', 'Hello <b>bold</b>'],
    ['a stored break is a line break', 'a<br/>b<BR>c', 'a\nb\nc'],
    ['entities are decoded for the field', 'Rock &amp; Roll&nbsp;!', 'Rock & Roll !'],
    ['not a string', 7, ''],
  ])('storedToTyped: %s', (_case, stored, shown) => {
    expect(storedToTyped(stored)).toBe(shown);
  });

  it.each([
    ['tags are dropped for readers', 'Hello <b>bold</b> <a href="javascript:x">link</a>', 'Hello bold link'],
    ['breaks stay line breaks', 'one<br>two', 'one\ntwo'],
    ['an escaped tag is shown as its text, never run', '&lt;script&gt;x&lt;/script&gt;', '<script>x</script>'],
    ['not a string', null, ''],
  ])('storedToPlain: %s', (_case, stored, plain) => {
    expect(storedToPlain(stored)).toBe(plain);
  });
});

describe('block operations', () => {
  const blocks = ['a', 'b', 'c'].map((text) => ({ ...createParagraphBlock(text), id: text }));
  const ids = (list: EditorJsBlock[]) => list.map((b) => b.id);

  it.each([
    ['first down', 0, 1, ['b', 'a', 'c']],
    ['last up', 2, -1, ['a', 'c', 'b']],
    ['first up stays', 0, -1, ['a', 'b', 'c']],
    ['last down stays', 2, 1, ['a', 'b', 'c']],
  ] as const)('move %s', (_case, index, step, order) => {
    expect(ids(moveBlock(blocks, index, step))).toEqual(order);
    expect(ids(blocks)).toEqual(['a', 'b', 'c']);
  });

  it('deleting the last block leaves one empty paragraph', () => {
    const [left] = removeBlock([blocks[0]!], 0);
    expect(left).toMatchObject({ type: 'paragraph', data: { text: '' } });
    expect(ids(removeBlock(blocks, 1))).toEqual(['a', 'c']);
  });

  it('new documents and blocks', () => {
    expect(createEditorJsData().blocks).toHaveLength(1);
    expect(createImageBlock('https://x/y.png').data).toEqual({ file: { url: 'https://x/y.png' }, caption: '', withBorder: false, stretched: false, withBackground: false });
    expect(new Set(Array.from({ length: 50 }, newBlockId)).size).toBe(50);
  });
});
