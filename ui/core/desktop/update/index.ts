export { DesktopUpdateProvider } from './DesktopUpdateProvider';
export { checkDesktopUpdate, type DesktopUpdate } from './checkDesktopUpdate';
export { getDesktopInstallId, INSTALL_ID_KEY } from './installId';
export { sendDesktopHeartbeat, targetFromUserAgent } from './heartbeat';
