import { env } from '../../core/env';
import { roundCoordinate } from './coordinates';
import { placeCollectionSchema, placeFeatureSchema, toPlaceResults, type PlaceResults } from './placeSuggestion';

export interface GeoPoint {
  lat: number;
  lng: number;
}

export const MIN_QUERY_LENGTH = 2;
const SEARCH_LIMIT = 10;
const LANGUAGES = ['en', 'de', 'fr', 'it'] as const;

/** The place service speaks a few languages; any other asks in English. */
export function searchLanguage(language: string): string {
  const code = language.split('-')[0]?.toLowerCase() ?? '';
  return (LANGUAGES as readonly string[]).includes(code) ? code : 'en';
}

const hasPoint = (p: GeoPoint | null | undefined): p is GeoPoint => !!p && Number.isFinite(p.lat) && Number.isFinite(p.lng);

/** The search's cache key part for the location it leans towards. */
export function biasKey(location: GeoPoint | null | undefined): string {
  return hasPoint(location) ? `${location.lat.toFixed(2)},${location.lng.toFixed(2)}` : 'no-bias';
}

export class PlaceSearchError extends Error {
  constructor(
    message: string,
    readonly status: number | null,
  ) {
    super(message);
    this.name = 'PlaceSearchError';
  }
}

/** The search request's address, or null when the text is too short to send. */
export function placeSearchUrl(base: string, query: string, language: string, location: GeoPoint | null | undefined): string | null {
  const q = query.trim();
  if (q.length < MIN_QUERY_LENGTH) return null;
  const params = new URLSearchParams({ q, lang: searchLanguage(language), limit: String(SEARCH_LIMIT) });
  if (hasPoint(location)) {
    params.set('lat', location.lat.toFixed(6));
    params.set('lon', location.lng.toFixed(6));
  }
  return `${base}/search?${params.toString()}`;
}

async function getJson(url: string, signal?: AbortSignal): Promise<unknown> {
  let response: Response;
  try {
    // The place service is not the organizer service: no token, no cookies.
    response = await fetch(url, { signal, credentials: 'omit', headers: { Accept: 'application/json' } });
  } catch (error) {
    if (signal?.aborted) throw error;
    throw new PlaceSearchError('network', null);
  }
  if (!response.ok) throw new PlaceSearchError('status', response.status);
  try {
    return await response.json();
  } catch {
    throw new PlaceSearchError('malformed', response.status);
  }
}

/** Places matching the text; a text under two characters gives none without asking. */
export async function searchPlaces(query: string, language: string, location: GeoPoint | null | undefined, signal?: AbortSignal): Promise<PlaceResults> {
  const base = env.placeSearchUrl;
  const url = base ? placeSearchUrl(base, query, language, location) : null;
  if (!url) return { suggestions: [], withoutPoint: 0 };
  const body = await getJson(url, signal);
  try {
    return toPlaceResults(body);
  } catch {
    throw new PlaceSearchError('malformed', 200);
  }
}

export interface MapLabel {
  key: string;
  label: string;
  lat: number;
  lng: number;
}

export interface ViewBox {
  south: number;
  west: number;
  north: number;
  east: number;
}

/** The known places inside a map view, as labelled points; any failure leaves the map without labels. */
export async function placesInView(box: ViewBox, limit: number, language: string, signal?: AbortSignal): Promise<MapLabel[]> {
  const base = env.placeSearchUrl;
  if (!base) return [];
  const clamp = (v: number, limit: number) => String(roundCoordinate(Math.max(-limit, Math.min(limit, v))));
  const params = new URLSearchParams({
    south: clamp(box.south, 90),
    west: clamp(box.west, 180),
    north: clamp(box.north, 90),
    east: clamp(box.east, 180),
    lang: searchLanguage(language),
    limit: String(limit),
  });
  const body = placeCollectionSchema.safeParse(await getJson(`${base}/in-view?${params.toString()}`, signal));
  if (!body.success) return [];
  const labels: MapLabel[] = [];
  for (const raw of body.data.features ?? []) {
    const f = placeFeatureSchema.safeParse(raw);
    if (!f.success) continue;
    const [lng, lat] = f.data.geometry?.coordinates ?? [];
    const p = f.data.properties ?? {};
    const label = p.name || [p.street, p.housenumber].filter(Boolean).join(' ');
    if (typeof lat !== 'number' || typeof lng !== 'number' || !label) continue;
    labels.push({ key: `${p.osm_type ?? '?'}:${p.osm_id ?? '?'}`, label, lat, lng });
  }
  return labels;
}
