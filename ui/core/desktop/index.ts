export { isDesktopHost } from './isDesktopHost';
export { loadClient, createClientLoader } from './loader';
export type { ClientName, ClientModule } from './loader';
export { openInSystemBrowser } from './openInSystemBrowser';
export { awaitDeepLink, DEEP_LINK_TIMEOUT } from './awaitDeepLink';
export type { DesktopBridge, HostError } from './bridge';
