import { isRecord } from '../guards';

/**
 * Block documents: rich texts (event descriptions, legal documents, payment instructions)
 * stored as {time, version, blocks}. Kinds this editor does not know are carried through
 * untouched, so a document written elsewhere loses nothing by being edited here.
 */
export interface EditorJsBlock {
  id: string;
  type: string;
  data: Record<string, unknown>;
  tunes?: Record<string, unknown>;
}

export interface EditorJsData {
  time: number;
  version: string;
  blocks: EditorJsBlock[];
}

export const EDITOR_JS_VERSION = '2.28.2';

const ID_ALPHABET = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_';

/** A new block id: 10 characters of the 64-character URL-safe alphabet. */
export function newBlockId(): string {
  const bytes = new Uint8Array(10);
  crypto.getRandomValues(bytes);
  let id = '';
  for (const byte of bytes) id += ID_ALPHABET[byte & 63];
  return id;
}

export function createParagraphBlock(text = ''): EditorJsBlock {
  return { id: newBlockId(), type: 'paragraph', data: { text } };
}
export function createHeaderBlock(text = '', level: 1 | 2 | 3 = 2): EditorJsBlock {
  return { id: newBlockId(), type: 'header', data: { text, level } };
}
export function createListBlock(style: 'unordered' | 'ordered' = 'unordered', items: string[] = ['']): EditorJsBlock {
  return { id: newBlockId(), type: 'list', data: { style, items } };
}
export function createQuoteBlock(text = '', caption = ''): EditorJsBlock {
  return { id: newBlockId(), type: 'quote', data: { text, caption, alignment: 'left' } };
}
export function createDelimiterBlock(): EditorJsBlock {
  return { id: newBlockId(), type: 'delimiter', data: {} };
}
export function createImageBlock(url: string, caption = ''): EditorJsBlock {
  return {
    id: newBlockId(),
    type: 'image',
    data: { file: { url }, caption, withBorder: false, stretched: false, withBackground: false },
  };
}

/** A document stamped now; one empty paragraph when no blocks are given. */
export function createEditorJsData(blocks: EditorJsBlock[] = []): EditorJsData {
  return { time: Date.now(), version: EDITOR_JS_VERSION, blocks: blocks.length > 0 ? blocks : [createParagraphBlock()] };
}

const nonEmptyText = (value: unknown): value is string => typeof value === 'string' && value !== '';

/** The picture's address: data.file.url, else data.url. */
export function getImageUrl(data: Record<string, unknown>): string | undefined {
  const file = data.file;
  if (isRecord(file) && nonEmptyText(file.url)) return file.url;
  return nonEmptyText(data.url) ? data.url : undefined;
}

function listItemText(item: unknown): string {
  if (typeof item === 'string') return item;
  if (isRecord(item)) {
    if (typeof item.content === 'string') return item.content;
    if (typeof item.text === 'string') return item.text;
  }
  return '';
}

function normalizeData(type: string, data: Record<string, unknown>): Record<string, unknown> {
  if (type === 'list' || type === 'nested-list') {
    const items = Array.isArray(data.items) ? data.items.map(listItemText) : data.items;
    return { ...data, items };
  }
  if (type === 'image') {
    const url = getImageUrl(data);
    if (url !== undefined) return { ...data, file: { ...(isRecord(data.file) ? data.file : {}), url } };
  }
  return data;
}

/** A document read from an object or its JSON text; undefined when it is neither or has no blocks list. */
export function normalizeEditorJsData(value: unknown): EditorJsData | undefined {
  let source: unknown = value;
  if (typeof value === 'string') {
    try {
      source = JSON.parse(value);
    } catch {
      return undefined;
    }
  }
  if (!isRecord(source) || !Array.isArray(source.blocks)) return undefined;
  const blocks: EditorJsBlock[] = [];
  for (const raw of source.blocks) {
    if (!isRecord(raw) || typeof raw.type !== 'string') continue;
    const data = isRecord(raw.data) ? raw.data : {};
    const block: EditorJsBlock = {
      id: nonEmptyText(raw.id) ? raw.id : newBlockId(),
      type: raw.type,
      data: normalizeData(raw.type, data),
    };
    if (isRecord(raw.tunes)) block.tunes = raw.tunes;
    blocks.push(block);
  }
  return {
    time: typeof source.time === 'number' ? source.time : Date.now(),
    version: typeof source.version === 'string' ? source.version : EDITOR_JS_VERSION,
    blocks,
  };
}

/** The text with every "<" up to the next ">" removed; a non-string gives "". */
export function stripHtml(text: unknown): string {
  return typeof text === 'string' ? text.replace(/<[^>]*>/g, '') : '';
}

const ENTITIES: Record<string, string> = { '&amp;': '&', '&lt;': '<', '&gt;': '>', '&quot;': '"', '&#39;': "'", '&nbsp;': ' ' };

/**
 * The few entities stored texts carry, decoded in one pass: "&amp;lt;" is the text "&lt;" a
 * person typed, and decoding it twice would turn what they wrote into a different text.
 */
export function decodeHtmlEntities(text: unknown): string {
  if (typeof text !== 'string') return '';
  return text.replace(/&(?:amp|lt|gt|quot|#39|nbsp);/g, (entity) => ENTITIES[entity] ?? entity);
}

const ESCAPES: Record<string, string> = { '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;' };

/** The text with the five characters that mean something in HTML written as entities. */
export function escapeHtml(text: string): string {
  return text.replace(/[&<>"']/g, (c) => ESCAPES[c] ?? c);
}

const BREAK = /<br\s*\/?>/gi;

/**
 * Typed text as a block that carries HTML stores it: escaped, so what someone types is never
 * read back as markup, and with its line breaks as <br>, which is how such texts break lines.
 */
export function typedToStored(text: string): string {
  return escapeHtml(text).replace(/\r?\n/g, '<br>');
}

/** Stored text as a field shows it for editing: the inverse of typedToStored. Other markup shows as the text it is. */
export function storedToTyped(stored: unknown): string {
  return typeof stored === 'string' ? decodeHtmlEntities(stored.replace(BREAK, '\n')) : '';
}

/** Stored text as a reader sees it: line breaks kept, every other tag removed, entities decoded. */
export function storedToPlain(stored: unknown): string {
  return typeof stored === 'string' ? decodeHtmlEntities(stripHtml(stored.replace(BREAK, '\n'))) : '';
}

const blankText = (value: unknown) => typeof value !== 'string' || stripHtml(value).trim() === '';

function isBlockEmpty(block: EditorJsBlock): boolean {
  switch (block.type) {
    case 'paragraph':
    case 'header':
    case 'quote':
      return blankText(block.data.text);
    case 'list':
      return !Array.isArray(block.data.items) || block.data.items.every(blankText);
    case 'image':
      return getImageUrl(block.data) === undefined;
    default:
      return false;
  }
}

/** True when a reader would see nothing: no blocks, or only blocks without visible text or picture. */
export function isEditorJsDataEmpty(document: EditorJsData | null | undefined): boolean {
  if (!document || !Array.isArray(document.blocks) || document.blocks.length === 0) return true;
  return document.blocks.every(isBlockEmpty);
}
