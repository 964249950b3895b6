export {
  createDelimiterBlock,
  createEditorJsData,
  createHeaderBlock,
  createImageBlock,
  createListBlock,
  createParagraphBlock,
  createQuoteBlock,
  decodeHtmlEntities,
  escapeHtml,
  EDITOR_JS_VERSION,
  getImageUrl,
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
export type { EditorJsEditorProps, ImageUploader } from './EditorJsEditor';
export { useImagePicker, type ImagePicker } from './ImageBlock';
export { MAX_DOCUMENT_IMAGE_BYTES, checkPickedImage, imageUploadName, pickedImageType } from './imageUpload';
/** The editor itself loads on demand; import this, not EditorJsEditor.tsx. */
export { LazyEditorJsEditor as EditorJsEditor } from './LazyEditorJsEditor';
