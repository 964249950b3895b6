export { CONTACT_KINDS, contactLink, INSTAGRAM_HOST, normalizeLink, TELEGRAM_HOST, type ContactKind } from './contactLinks';
export { copyText, openExternal } from './external';
export { pathWithQuery, useOpenPath } from './navigation';
export { contactHref, normalizePhone, WHATSAPP_WEB_URL, type ContactAction, type PersonContactAction } from './contactActions';
