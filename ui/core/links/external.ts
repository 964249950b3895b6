import { isDesktopHost, openInSystemBrowser } from '../desktop';

/**
 * Opens a web, mail or phone link outside the app: through the Host's opener on the desktop
 * (the system browser or handler), in a new tab in a plain browser.
 */
export async function openExternal(url: string): Promise<void> {
  if (isDesktopHost()) {
    await openInSystemBrowser(url);
    return;
  }
  window.open(url, '_blank', 'noopener,noreferrer');
}

function copyWithSelection(text: string): boolean {
  const area = document.createElement('textarea');
  area.value = text;
  area.setAttribute('readonly', '');
  area.style.position = 'fixed';
  area.style.opacity = '0';
  document.body.appendChild(area);
  area.select();
  try {
    return document.execCommand('copy');
  } finally {
    area.remove();
  }
}

/** Puts the text on the clipboard; false when neither the clipboard API nor a selection copy worked. */
export async function copyText(text: string): Promise<boolean> {
  try {
    if (navigator.clipboard) {
      await navigator.clipboard.writeText(text);
      return true;
    }
  } catch {
    // Refused (no permission, page not focused): the selection copy below may still work.
  }
  try {
    return copyWithSelection(text);
  } catch {
    return false;
  }
}
