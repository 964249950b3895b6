import { secureStorage } from '../../core/storage';
import { ordersApi } from './orders.api';
import { ticketPdfFileName } from './orderDetailRows';

/** How long the in-memory file outlives the click that hands it to the web view. */
const RELEASE_AFTER_MS = 60_000;

/**
 * Saves one ticket PDF. The file is fetched here and handed to the web view as a download: a
 * browser saves it as usual, and the desktop Host's download service puts it into the user's
 * download folder under a free name.
 */
export async function downloadTicketPdf(signature: string, orderItemId: number, directUrl: string | null, hint: string | null): Promise<void> {
  const fileName = ticketPdfFileName(hint, orderItemId);
  let response: Response;
  if (directUrl) {
    response = await fetch(directUrl);
  } else {
    const token = await secureStorage.getAccessToken();
    if (!token) throw new Error('No access token');
    response = await fetch(ordersApi.ticketPdfUrl(signature, orderItemId), { headers: { Authorization: `Bearer ${token}` } });
  }
  if (!response.ok) throw new Error(`Download failed (${response.status})`);
  const url = URL.createObjectURL(await response.blob());
  const link = document.createElement('a');
  link.href = url;
  link.download = fileName;
  link.rel = 'noopener';
  document.body.appendChild(link);
  link.click();
  link.remove();
  window.setTimeout(() => URL.revokeObjectURL(url), RELEASE_AFTER_MS);
}
