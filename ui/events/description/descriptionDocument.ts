import { createEditorJsData, createParagraphBlock, normalizeEditorJsData, typedToStored, type EditorJsData } from '../../core/blockEditor';

/**
 * The document the editor opens with: the stored block document; else the stored plain text as
 * one paragraph (escaped, since plain text was never markup); else one empty paragraph.
 */
export function openingDocument(description: string | null | undefined): EditorJsData {
  const normalized = normalizeEditorJsData(description ?? undefined);
  if (normalized && normalized.blocks.length > 0) return normalized;
  // A document without blocks is empty, not text to show as its JSON.
  const trimmed = normalized ? '' : (description ?? '').trim();
  return createEditorJsData(trimmed === '' ? [] : [createParagraphBlock(typedToStored(trimmed))]);
}

/** A block document is JSON text, trimmed starting with "{" or "[", of an object with `blocks`. */
export function isBlockDocument(description: string | null | undefined): boolean {
  const trimmed = (description ?? '').trim();
  if (!trimmed.startsWith('{') && !trimmed.startsWith('[')) return false;
  try {
    const parsed: unknown = JSON.parse(trimmed);
    return typeof parsed === 'object' && parsed !== null && !Array.isArray(parsed) && 'blocks' in parsed;
  } catch {
    return false;
  }
}
