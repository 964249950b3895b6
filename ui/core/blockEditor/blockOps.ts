import {
  createDelimiterBlock,
  createHeaderBlock,
  createListBlock,
  createParagraphBlock,
  createQuoteBlock,
  type EditorJsBlock,
} from './editorJsData';

/** The block kinds the menu adds, in menu order. Images arrive only with an uploaded picture. */
export const MENU_ENTRIES = ['paragraph', 'header', 'unorderedList', 'orderedList', 'quote', 'delimiter'] as const;
export type MenuEntry = (typeof MENU_ENTRIES)[number];

export function createMenuBlock(entry: MenuEntry): EditorJsBlock {
  switch (entry) {
    case 'paragraph':
      return createParagraphBlock();
    case 'header':
      return createHeaderBlock();
    case 'unorderedList':
      return createListBlock('unordered');
    case 'orderedList':
      return createListBlock('ordered');
    case 'quote':
      return createQuoteBlock();
    case 'delimiter':
      return createDelimiterBlock();
  }
}

/** The block taken out and put back one place earlier (-1) or later (+1); unchanged at either end. */
export function moveBlock(blocks: readonly EditorJsBlock[], index: number, step: -1 | 1): EditorJsBlock[] {
  const target = index + step;
  if (index < 0 || index >= blocks.length || target < 0 || target >= blocks.length) return [...blocks];
  const next = [...blocks];
  const [moved] = next.splice(index, 1);
  next.splice(target, 0, moved!);
  return next;
}

/** Without the block; a document never ends up with no block at all. */
export function removeBlock(blocks: readonly EditorJsBlock[], index: number): EditorJsBlock[] {
  const next = blocks.filter((_, i) => i !== index);
  return next.length > 0 ? next : [createParagraphBlock()];
}

export function replaceBlockData(blocks: readonly EditorJsBlock[], index: number, data: Record<string, unknown>): EditorJsBlock[] {
  return blocks.map((block, i) => (i === index ? { ...block, data } : block));
}

/** A list's items as the editor shows them: one empty item for a missing or empty list. */
export function listItems(data: Record<string, unknown>): string[] {
  const items = Array.isArray(data.items) ? data.items.map((item) => (typeof item === 'string' ? item : '')) : [];
  return items.length > 0 ? items : [''];
}

/** The caption key of a block kind; undefined for kinds shown under their own type name. */
export function captionKey(block: EditorJsBlock): string | undefined {
  switch (block.type) {
    case 'paragraph':
      return 'blockEditor.kind.paragraph';
    case 'header':
      return 'blockEditor.kind.header';
    case 'list':
      return block.data.style === 'ordered' ? 'blockEditor.kind.orderedList' : 'blockEditor.kind.list';
    case 'quote':
      return 'blockEditor.kind.quote';
    case 'delimiter':
      return 'blockEditor.kind.delimiter';
    case 'image':
      return 'blockEditor.kind.image';
    case 'code':
      return 'blockEditor.kind.code';
    case 'table':
      return 'blockEditor.kind.table';
    default:
      return undefined;
  }
}

export function headerLevel(data: Record<string, unknown>): 1 | 2 | 3 {
  return data.level === 1 || data.level === 3 ? data.level : 2;
}
