export {
  apiClient,
  apiDelete,
  apiGet,
  apiPatch,
  apiPost,
  apiPut,
  isTransportError,
  REQUEST_TIMEOUT_MS,
  type RequestOptions,
} from './client';
export { buildQuery, segment, type QueryParams, type QueryValue } from './paths';
export { ApiResponseError, EMPTY_RESPONSE_MESSAGE, fieldErrorsIn, unwrapEnvelope, type FieldErrors } from './envelope';
export { errorText, fieldErrorsOf, refusalText, signInErrorText, useErrorText } from './errorText';
export { resolveRequestLanguage, type RequestLanguage } from './language';
export { setUnauthorizedHandler, type UnauthorizedHandler } from './unauthorized';
