export {
  createDelimiterBlock,
  createEditorJsData,
  createHeaderBlock,
  createImageBlock,
  createListBlock,
  createParagraphBlock,
  createQuoteBlock,
  decodeHtmlEntities,
  EDITOR_JS_VERSION,
  getImageUrl,
  isEditorJsDataEmpty,
  newBlockId,
  normalizeEditorJsData,
  stripHtml,
  type EditorJsBlock,
  type EditorJsData,
} from './editorJsData';
export type { EditorJsEditorProps } from './EditorJsEditor';
/** The editor itself loads on demand; import this, not EditorJsEditor.tsx. */
export { LazyEditorJsEditor as EditorJsEditor } from './LazyEditorJsEditor';
