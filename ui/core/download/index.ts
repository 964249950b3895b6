export { downloadAuthorizedFile, downloadFileName, sanitizeFileHint, serviceUrl, type AuthorizedDownload, type DownloadProgress } from './downloadAuthorizedFile';
export { HOST_SAVE_TIMEOUT_MS, saveBlob, type SavedFile } from './saveBlob';
