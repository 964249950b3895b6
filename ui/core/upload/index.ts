export { isUploadCancelled, postFile, rejectRefusal, UPLOAD_FAILED_MESSAGE, UPLOAD_TIMEOUT_MS, uploadDocumentImage, type UploadOptions } from './upload';
export { sniffBytes, sniffFile, SNIFF_BYTES, type SniffedKind } from './fileKind';
export { uploadFailureOf, type UploadFailure } from './uploadFailure';
export { useUpload, type UploadState } from './useUpload';
export { UploadProgress } from './UploadProgress';
