import type { ReactNode } from 'react';
import { isEditorJsDataEmpty, normalizeEditorJsData, storedToPlain, getImageUrl, type EditorJsBlock } from '../../core/blockEditor';

/** Only addresses a picture can safely be loaded from; anything else (javascript:, data:) is left out. */
export function safeImageUrl(url: string | undefined): string | null {
  if (!url) return null;
  try {
    const parsed = new URL(url);
    return parsed.protocol === 'https:' || parsed.protocol === 'http:' ? parsed.href : null;
  } catch {
    return null;
  }
}

const HEADING = { 1: 'text-xl', 2: 'text-lg', 3: 'text-base' } as const;

function listItems(data: Record<string, unknown>): string[] {
  return Array.isArray(data.items) ? data.items.map(storedToPlain).filter((item) => item.trim() !== '') : [];
}

/**
 * One block as a reader sees it. Every stored text goes in as text (React escapes it), never
 * as markup: inline tags are dropped and entities decoded, so stored HTML cannot run here.
 */
function Block({ block }: { block: EditorJsBlock }): ReactNode {
  const { data } = block;
  switch (block.type) {
    case 'paragraph':
      return storedToPlain(data.text).trim() === '' ? null : <p className="whitespace-pre-line">{storedToPlain(data.text)}</p>;
    case 'header': {
      const level = data.level === 1 || data.level === 3 ? data.level : 2;
      const text = storedToPlain(data.text);
      const Tag = (['h3', 'h4', 'h5'] as const)[level - 1]!;
      return text.trim() === '' ? null : <Tag className={`whitespace-pre-line font-bold ${HEADING[level]}`}>{text}</Tag>;
    }
    case 'list':
    case 'nested-list': {
      const items = listItems(data);
      if (items.length === 0) return null;
      const Tag = data.style === 'ordered' ? 'ol' : 'ul';
      return (
        <Tag className={`${Tag === 'ol' ? 'list-decimal' : 'list-disc'} flex flex-col gap-1 pl-5`}>
          {items.map((item, i) => (
            <li key={i} className="whitespace-pre-line">
              {item}
            </li>
          ))}
        </Tag>
      );
    }
    case 'quote': {
      const text = storedToPlain(data.text);
      const caption = storedToPlain(data.caption).trim();
      if (text.trim() === '') return null;
      return (
        <blockquote className="border-l-4 border-line pl-3 italic">
          <p className="whitespace-pre-line">{text}</p>
          {caption !== '' && <footer className="mt-1 text-xs not-italic text-ink-secondary">{`— ${caption}`}</footer>}
        </blockquote>
      );
    }
    case 'delimiter':
      return <p className="text-center tracking-[0.5em] text-ink-secondary">* * *</p>;
    case 'image': {
      const url = safeImageUrl(getImageUrl(data));
      if (!url) return null;
      const caption = storedToPlain(data.caption).trim();
      return (
        <figure className="flex flex-col gap-1">
          <img src={url} alt={caption} className="max-h-[420px] w-full rounded-xl bg-surface object-contain" loading="lazy" />
          {caption !== '' && <figcaption className="text-xs text-ink-secondary">{caption}</figcaption>}
        </figure>
      );
    }
    default: {
      // Kinds made elsewhere show what text they carry; their structure is not drawn here.
      const text = storedToPlain(data.text ?? data.code);
      const items = listItems(data);
      if (text.trim() === '' && items.length === 0) return null;
      return <p className="whitespace-pre-line">{[text, ...items.map((item) => `• ${item}`)].filter((s) => s.trim() !== '').join('\n')}</p>;
    }
  }
}

/** Whether a description shows anything at all. */
export function hasVisibleDescription(description: string | null | undefined): boolean {
  const document = normalizeEditorJsData(description ?? undefined);
  if (document) return !isEditorJsDataEmpty(document);
  return (description ?? '').trim() !== '';
}

/** An event description as guests read it: a block document drawn block by block, or plain text as written. */
export function DescriptionView({ description }: { description: string | null | undefined }) {
  const document = normalizeEditorJsData(description ?? undefined);
  if (!document) return <p className="whitespace-pre-line">{(description ?? '').trim()}</p>;
  return (
    <div className="flex flex-col gap-3" data-testid="description-view">
      {document.blocks.map((block) => (
        <Block key={block.id} block={block} />
      ))}
    </div>
  );
}
