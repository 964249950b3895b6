import { queryOptions } from '@tanstack/react-query';
import { apiGet } from '../../core/api';
import { biasKey, MIN_QUERY_LENGTH, searchLanguage, searchPlaces, type GeoPoint } from './places.api';

export const geocoderKeys = {
  all: ['geocoder'] as const,
  search: (text: string, language: string, bias: string) => [...geocoderKeys.all, 'search', text, language, bias] as const,
};

export const venueQueries = {
  search: (applied: string, uiLanguage: string, location: GeoPoint | null) => {
    const language = uiLanguage.split('-')[0] ?? 'en';
    return queryOptions({
      queryKey: geocoderKeys.search(applied, language, biasKey(location)),
      queryFn: ({ signal }) => searchPlaces(applied, searchLanguage(language), location, signal),
      enabled: applied.trim().length >= MIN_QUERY_LENGTH,
      staleTime: 60_000,
      retry: false,
    });
  },
};

/** The organizer's approximate location as the service knows it; null when it gives none. */
export async function serverLocation(): Promise<GeoPoint | null> {
  try {
    const data = await apiGet('/mobile/location');
    if (data && typeof data === 'object') {
      const { lat, lng } = data as { lat?: unknown; lng?: unknown };
      if (typeof lat === 'number' && typeof lng === 'number' && Number.isFinite(lat) && Number.isFinite(lng)) return { lat, lng };
    }
  } catch {
    // No location is a normal answer here: the search then runs without a bias.
  }
  return null;
}
