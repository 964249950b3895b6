/** Where a tapped notification leads: a route of the app, or a URL to open outside. */
export type NotificationTarget = { kind: 'navigate'; to: string } | { kind: 'open'; url: string };

const APP_SCHEME = 'zentiamobile:';

/**
 * A notification's `deep_link`: a "zentiamobile://" link with a path becomes the route "/" + path;
 * any other URL is opened outside. Nothing for a missing or empty link, or one that is no URL.
 */
export function notificationTarget(data: unknown): NotificationTarget | null {
  if (typeof data !== 'object' || data === null) return null;
  const link: unknown = (data as { deep_link?: unknown }).deep_link;
  if (typeof link !== 'string' || link.trim() === '') return null;
  const text = link.trim();
  try {
    const url = new URL(text);
    if (url.protocol === APP_SCHEME) {
      // In "zentiamobile://events/42" the first part of the path sits where a host would.
      const path = `${url.host}${url.pathname}`.replace(/^\/+/, '');
      if (path !== '') return { kind: 'navigate', to: `/${path}${url.search}` };
    }
    return { kind: 'open', url: url.href };
  } catch {
    // Not a URL: nothing to follow, and nothing to hand to the system's opener.
    return null;
  }
}
