export {
  apiClient,
  apiDelete,
  apiGet,
  apiPatch,
  apiPost,
  apiPut,
  apiSend,
  isTransportError,
  isUnanswered,
  REQUEST_TIMEOUT_MS,
  type ApiAnswer,
  type RequestOptions,
  type SendOptions,
} from './client';
export { buildQuery, segment, type QueryParams, type QueryValue } from './paths';
export { ApiResponseError, EMPTY_RESPONSE_MESSAGE, fieldErrorsIn, unwrapEnvelope, type FieldErrors } from './envelope';
export { errorText, fieldErrorsOf, refusalText, signInErrorText, useErrorText } from './errorText';
export { envelopeData, MalformedAnswerError, parseAnswer, parseData } from './parse';
export { resolveRequestLanguage, type RequestLanguage } from './language';
export { setUnauthorizedHandler, type UnauthorizedHandler } from './unauthorized';
export { serviceReachability, type ReachabilityState } from './reachability';
