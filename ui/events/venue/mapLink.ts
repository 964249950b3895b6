/**
 * The outside map service's search page for a point: `/maps/search/?api=1&query=<lat>,<lng>`
 * on the configured host. Null when the point is not a real one.
 */
export function mapSearchUrl(host: string, lat: number, lng: number): string | null {
  if (!Number.isFinite(lat) || !Number.isFinite(lng) || Math.abs(lat) > 90 || Math.abs(lng) > 180) return null;
  let base: URL;
  try {
    base = new URL('/maps/search/', host);
  } catch {
    return null;
  }
  if (base.protocol !== 'https:' && base.protocol !== 'http:') return null;
  base.search = new URLSearchParams({ api: '1', query: `${lat},${lng}` }).toString();
  return base.toString();
}
