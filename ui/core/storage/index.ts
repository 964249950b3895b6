export { mmkv, MMKV_PREFIX } from './mmkv';
export { secureStorage, SECURE_PREFIX, ACCESS_TOKEN_KEY, EXPIRES_AT_KEY } from './secureStorage';
export { originStorage } from './originStorage';
export { onCredentialNotice, type CredentialNotice } from './credentialNotices';

/** Keys of the session record in `mmkv`. */
export const USER_KEY = 'zentia.auth.user';
export const ORGANIZER_KEY = 'zentia.auth.organizer';
