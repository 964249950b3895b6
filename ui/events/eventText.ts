import { primarySubtag } from '../core/format';
import { isRecord } from '../core/guards';
import type { CardMedia, TicketCategory } from './events.records';

const TAG = /<[^>]*>/g;

const stripTags = (text: string) => text.replace(TAG, '').trim();

/** The text pieces of one block: its text, or its list items as bullets. */
function blockPieces(block: unknown): string[] {
  if (!isRecord(block) || !isRecord(block.data)) return [];
  const pieces: string[] = [];
  const { text, items } = block.data;
  if (typeof text === 'string' && text.trim() !== '') pieces.push(stripTags(text));
  if (Array.isArray(items)) {
    for (const item of items) {
      if (typeof item === 'string' && item.trim() !== '') pieces.push(`• ${stripTags(item)}`);
    }
  }
  return pieces;
}

/**
 * A description as plain text: block documents are flattened to their texts and list items,
 * one piece per paragraph; anything that is not such a document is shown as written.
 */
export function descriptionToText(description: string | null | undefined): string {
  const trimmed = (description ?? '').trim();
  if (trimmed === '') return '';
  if (!trimmed.startsWith('{') && !trimmed.startsWith('[')) return trimmed;
  let document: unknown;
  try {
    document = JSON.parse(trimmed);
  } catch {
    return trimmed;
  }
  if (!isRecord(document) || !Array.isArray(document.blocks)) return trimmed;
  const pieces = document.blocks.flatMap(blockPieces);
  return pieces.length === 0 ? trimmed : pieces.join('\n\n');
}

const NAME_FALLBACK_ORDER = ['en', 'ru', 'sr'];

/** A category's name in the UI language, else English, Russian, Serbian, else any name at all. */
export function categoryName(name: TicketCategory['name'], language: string): string | null {
  if (typeof name === 'string') return name.trim() === '' ? null : name;
  if (!isRecord(name)) return null;
  const pick = (code: string) => {
    const value = name[code];
    return typeof value === 'string' && value.trim() !== '' ? value : null;
  };
  for (const code of [primarySubtag(language), ...NAME_FALLBACK_ORDER]) {
    const found = pick(code);
    if (found) return found;
  }
  for (const code of Object.keys(name)) {
    const found = pick(code);
    if (found) return found;
  }
  return null;
}

/** The first photo among the event's media; media without a type count as photos. */
export function heroImage(media: readonly CardMedia[] | null | undefined): string | null {
  for (const item of media ?? []) {
    const type = item.mime_type ?? 'image/';
    if (typeof item.url === 'string' && item.url !== '' && type.startsWith('image/')) return item.url;
  }
  return null;
}
