import { loadClient } from './loader';

/**
 * Opens the URL through the Host (the system browser, or the mail, phone or SMS app). Resolves
 * when the Host took it; rejects when the client cannot load or the Host refuses.
 */
export async function openInSystemBrowser(url: string): Promise<void> {
  const opener = await loadClient('opener');
  await opener.openUrl(url);
}
