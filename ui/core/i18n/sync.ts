export { refreshTranslations } from './index';
