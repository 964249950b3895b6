import { useEffect, useRef, useState, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { Icon } from '../components/Icon';
import { ModalShell } from '../components/ModalShell';
import { captionKey, createMenuBlock, headerLevel, listItems, MENU_ENTRIES, moveBlock, removeBlock, replaceBlockData, type MenuEntry } from './blockOps';
import { createEditorJsData, createImageBlock, normalizeEditorJsData, storedToTyped, typedToStored, type EditorJsBlock, type EditorJsData } from './editorJsData';
import { ImageBody, useImagePicker, type ImageUploader } from './ImageBlock';
import { UploadProgress } from '../upload';

export type { ImageUploader };

export interface EditorJsEditorProps {
  value: unknown;
  onChange: (document: EditorJsData) => void;
  placeholder?: string;
  /** Names the editor for assistive technology (the caption above it). */
  label?: string;
  /** Sends a picked picture; when given, the menu offers image blocks and image blocks offer Replace. */
  uploadImage?: ImageUploader;
}

function initialDocument(value: unknown): EditorJsData {
  const normalized = normalizeEditorJsData(value);
  return normalized && normalized.blocks.length > 0 ? normalized : createEditorJsData();
}

/** The working document after an edit, stamped with the moment of the edit. */
function edited(document: EditorJsData, blocks: EditorJsBlock[]): EditorJsData {
  return { ...document, time: Date.now(), blocks };
}

/** A block's new data, or how to make it from the data the block has when the change lands. */
type DataChange = Record<string, unknown> | ((data: Record<string, unknown>) => Record<string, unknown>);

interface EditorState {
  /** The value the working document was last taken from, or the copy last handed out. */
  source: unknown;
  document: EditorJsData;
}

/**
 * A block document editor: each block is a card with its kind, move and delete controls and
 * plain text fields, so it needs no contenteditable machinery and injects no styles. Blocks of
 * kinds it cannot edit are shown and kept exactly as received.
 */
export function EditorJsEditor({ value, onChange, placeholder, label, uploadImage }: EditorJsEditorProps) {
  const { t } = useTranslation();
  const [state, setState] = useState<EditorState>(() => ({ source: value, document: initialDocument(value) }));
  const [menuOpen, setMenuOpen] = useState(false);

  // A different value object from outside replaces the working document when it holds blocks;
  // the copy this editor handed out through onChange comes back as its own source and is kept.
  if (value !== state.source) {
    const normalized = normalizeEditorJsData(value);
    setState({ source: value, document: normalized && normalized.blocks.length > 0 ? normalized : state.document });
  }
  const { document } = state;
  // An upload lands after the render that started it; its block goes into the document as it is then.
  const latest = useRef(document);
  useEffect(() => {
    latest.current = document;
  });

  const commit = (blocks: EditorJsBlock[]) => {
    const next = edited(latest.current, blocks);
    latest.current = next;
    const copy = { ...next, blocks: next.blocks.map((b) => ({ ...b })) };
    setState({ source: copy, document: next });
    onChange(copy);
  };

  // By id against the document as it is now: an upload may land after other edits of the same block.
  const updateBlock = (id: string, change: DataChange) => {
    const blocks = latest.current.blocks;
    const index = blocks.findIndex((b) => b.id === id);
    if (index < 0) return;
    commit(replaceBlockData(blocks, index, typeof change === 'function' ? change(blocks[index]!.data) : change));
  };

  const picker = useImagePicker(uploadImage, (url) => commit([...latest.current.blocks, createImageBlock(url)]));

  const add = (entry: MenuEntry | 'image') => {
    setMenuOpen(false);
    if (entry === 'image') picker.pick();
    else commit([...document.blocks, createMenuBlock(entry)]);
  };

  const { blocks } = document;
  return (
    <div className="flex flex-col gap-3" role="group" aria-label={label}>
      {blocks.map((block, index) => (
        <BlockCard
          key={block.id}
          caption={captionKey(block) ? t(captionKey(block)!, { level: headerLevel(block.data) }) : block.type}
          first={index === 0}
          last={index === blocks.length - 1}
          onMove={(step) => commit(moveBlock(blocks, index, step))}
          onDelete={() => commit(removeBlock(blocks, index))}
        >
          <BlockBody
            block={block}
            placeholder={index === 0 && placeholder ? placeholder : t('blockEditor.placeholder.paragraph')}
            onData={(change) => updateBlock(block.id, change)}
            uploadImage={uploadImage}
          />
        </BlockCard>
      ))}
      {uploadImage && picker.input}
      {picker.upload.uploading && (
        <UploadProgress label={picker.upload.fileName ?? t('blockEditor.image.uploading')} progress={picker.upload.progress} onCancel={picker.upload.cancel} />
      )}
      <button
        type="button"
        onClick={() => setMenuOpen(true)}
        className="flex h-12 items-center justify-center gap-2 rounded-2xl border border-dashed border-line text-sm font-semibold text-ink-secondary hover:text-ink focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary"
      >
        <Icon name="plus" size={18} />
        {t('blockEditor.addBlock')}
      </button>
      {menuOpen && <BlockMenu withImage={uploadImage !== undefined && !picker.upload.uploading} onChoose={add} onClose={() => setMenuOpen(false)} />}
    </div>
  );
}

const CONTROL =
  'flex h-8 w-8 items-center justify-center rounded-lg text-ink-secondary hover:bg-surface-secondary disabled:opacity-30 focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary';

function BlockCard(props: {
  caption: string;
  first: boolean;
  last: boolean;
  onMove: (step: -1 | 1) => void;
  onDelete: () => void;
  children: ReactNode;
}) {
  const { t } = useTranslation();
  return (
    <section className="rounded-2xl border border-line bg-surface p-3" aria-label={props.caption}>
      <div className="mb-2 flex items-center gap-1">
        <span className="flex-1 text-[11px] font-semibold uppercase tracking-wide text-ink-tertiary">{props.caption}</span>
        <button type="button" className={CONTROL} disabled={props.first} aria-label={t('blockEditor.moveUp')} onClick={() => props.onMove(-1)}>
          <Icon name="chevron-down" size={18} className="rotate-180" />
        </button>
        <button type="button" className={CONTROL} disabled={props.last} aria-label={t('blockEditor.moveDown')} onClick={() => props.onMove(1)}>
          <Icon name="chevron-down" size={18} />
        </button>
        <button type="button" className={`${CONTROL} text-danger`} aria-label={t('blockEditor.deleteBlock')} onClick={props.onDelete}>
          <Icon name="trash" size={16} />
        </button>
      </div>
      {props.children}
    </section>
  );
}

const FIELD =
  'w-full resize-y rounded-xl border border-transparent bg-surface-secondary px-3 py-2 text-ink placeholder:text-ink-tertiary focus:border-primary focus:outline-none';
const HEADER_SIZE = { 1: 'text-[22px]', 2: 'text-[19px]', 3: 'text-[17px]' } as const;
const PILL = (on: boolean) =>
  `rounded-lg px-3 py-1 text-sm font-semibold focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary ${
    on ? 'bg-ink text-surface' : 'bg-surface-secondary text-ink-secondary'
  }`;

function BlockBody({
  block,
  placeholder,
  onData,
  uploadImage,
}: {
  block: EditorJsBlock;
  placeholder: string;
  onData: (change: DataChange) => void;
  uploadImage?: ImageUploader;
}) {
  const { t } = useTranslation();
  const { data } = block;
  switch (block.type) {
    case 'paragraph':
      return (
        <textarea
          className={`${FIELD} min-h-[60px] text-base`}
          value={storedToTyped(data.text)}
          placeholder={placeholder}
          aria-label={t('blockEditor.kind.paragraph')}
          onChange={(e) => onData({ text: typedToStored(e.target.value) })}
        />
      );
    case 'header': {
      const level = headerLevel(data);
      return (
        <div className="flex flex-col gap-2">
          <div className="flex gap-1.5">
            {([1, 2, 3] as const).map((l) => (
              <button key={l} type="button" aria-pressed={l === level} className={PILL(l === level)} onClick={() => onData({ ...data, level: l })}>
                H{l}
              </button>
            ))}
          </div>
          <textarea
            rows={1}
            className={`${FIELD} font-bold ${HEADER_SIZE[level]}`}
            value={storedToTyped(data.text)}
            placeholder={t('blockEditor.placeholder.header')}
            aria-label={t('blockEditor.kind.header', { level })}
            onChange={(e) => onData({ ...data, text: typedToStored(e.target.value) })}
          />
        </div>
      );
    }
    case 'list':
      return <ListBody data={data} onData={onData} />;
    case 'quote':
      return (
        <div className="flex flex-col gap-2">
          <textarea
            className={`${FIELD} italic`}
            value={storedToTyped(data.text)}
            placeholder={t('blockEditor.placeholder.quote')}
            aria-label={t('blockEditor.kind.quote')}
            onChange={(e) => onData({ ...data, text: typedToStored(e.target.value) })}
          />
          <input
            className={`${FIELD} h-10 text-sm`}
            value={storedToTyped(data.caption)}
            placeholder={t('blockEditor.placeholder.quoteCaption')}
            aria-label={t('blockEditor.placeholder.quoteCaption')}
            onChange={(e) => onData({ ...data, caption: typedToStored(e.target.value), alignment: typeof data.alignment === 'string' ? data.alignment : 'left' })}
          />
        </div>
      );
    case 'delimiter':
      return <p className="text-center text-lg tracking-[0.5em] text-ink-secondary">* * *</p>;
    case 'image':
      return <ImageBody data={data} onData={onData} uploadImage={uploadImage} />;
    default:
      return (
        <div className="flex flex-col gap-1.5">
          <p className="text-xs text-ink-secondary">{t('blockEditor.keptAsIs')}</p>
          <pre className="line-clamp-4 overflow-hidden whitespace-pre-wrap rounded-xl bg-surface-secondary p-2 text-xs text-ink-secondary">
            {JSON.stringify(data, null, 2)}
          </pre>
        </div>
      );
  }
}

function ListBody({ data, onData }: { data: Record<string, unknown>; onData: (data: Record<string, unknown>) => void }) {
  const { t } = useTranslation();
  const ordered = data.style === 'ordered';
  const items = listItems(data);
  const setItems = (next: string[]) => onData({ ...data, style: ordered ? 'ordered' : 'unordered', items: next.length > 0 ? next : [''] });
  return (
    <div className="flex flex-col gap-2">
      <div className="flex gap-1.5">
        <button type="button" aria-pressed={!ordered} className={PILL(!ordered)} onClick={() => onData({ ...data, style: 'unordered', items })}>
          {t('blockEditor.list.bullets')}
        </button>
        <button type="button" aria-pressed={ordered} className={PILL(ordered)} onClick={() => onData({ ...data, style: 'ordered', items })}>
          {t('blockEditor.list.numbers')}
        </button>
      </div>
      {items.map((item, i) => (
        <div key={i} className="flex items-start gap-2">
          <span className="w-6 pt-2 text-right text-sm text-ink-secondary">{ordered ? `${i + 1}.` : '•'}</span>
          <textarea
            rows={1}
            className={`${FIELD} flex-1 text-base`}
            value={storedToTyped(item)}
            placeholder={t('blockEditor.placeholder.listItem')}
            aria-label={t('blockEditor.list.item', { number: i + 1 })}
            onChange={(e) => setItems(items.map((old, j) => (j === i ? typedToStored(e.target.value) : old)))}
          />
          <button
            type="button"
            className={CONTROL}
            aria-label={t('blockEditor.list.removeItem', { number: i + 1 })}
            onClick={() => setItems(items.filter((_, j) => j !== i))}
          >
            <Icon name="x" size={16} />
          </button>
        </div>
      ))}
      <button type="button" className="self-start rounded text-sm font-semibold text-primary hover:underline" onClick={() => setItems([...items, ''])}>
        {t('blockEditor.list.addItem')}
      </button>
    </div>
  );
}

function BlockMenu({ withImage, onChoose, onClose }: { withImage: boolean; onChoose: (entry: MenuEntry | 'image') => void; onClose: () => void }) {
  const { t } = useTranslation();
  // The picture entry sits before the divider, and only where pictures can be uploaded.
  const entries: (MenuEntry | 'image')[] = withImage ? [...MENU_ENTRIES.slice(0, -1), 'image', 'delimiter'] : [...MENU_ENTRIES];
  return (
    <ModalShell onClose={onClose} placement="bottom" label={t('blockEditor.addBlock')} className="mx-auto w-full max-w-[672px] bg-surface p-4">
      <div className="mb-2 flex items-center justify-between">
        <h2 className="text-base font-semibold text-ink">{t('blockEditor.addBlock')}</h2>
        <button type="button" className={CONTROL} aria-label={t('common.close')} onClick={onClose}>
          <Icon name="x" size={18} />
        </button>
      </div>
      <ul className="max-h-96 overflow-y-auto">
        {entries.map((entry) => (
          <li key={entry}>
            <button
              type="button"
              onClick={() => onChoose(entry)}
              className="flex w-full flex-col items-start rounded-xl px-3 py-2.5 text-left hover:bg-surface-secondary focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary"
            >
              <span className="text-sm font-semibold text-ink">{t(`blockEditor.menu.${entry}.label`)}</span>
              <span className="text-xs text-ink-secondary">{t(`blockEditor.menu.${entry}.description`)}</span>
            </button>
          </li>
        ))}
      </ul>
    </ModalShell>
  );
}
