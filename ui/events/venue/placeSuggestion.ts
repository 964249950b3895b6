import * as z from 'zod/mini';

// Members of an outside search answer may be absent, null or of an unexpected type; each one
// that is not what it should be reads as "not given" instead of failing the whole answer.
const text = z.catch(z.optional(z.nullable(z.string())), undefined);
const id = z.catch(z.optional(z.nullable(z.union([z.string(), z.number()]))), undefined);

export const placeFeatureSchema = z.looseObject({
  properties: z.catch(
    z.optional(
      z.looseObject({
        osm_type: text,
        osm_id: id,
        name: text,
        street: text,
        housenumber: text,
        city: text,
        district: text,
        county: text,
        state: text,
        postcode: text,
        country: text,
        countrycode: text,
      }),
    ),
    undefined,
  ),
  geometry: z.catch(z.optional(z.looseObject({ coordinates: z.catch(z.optional(z.array(z.unknown())), undefined) })), undefined),
});
export type PlaceFeature = z.infer<typeof placeFeatureSchema>;

export const placeCollectionSchema = z.looseObject({
  features: z.catch(z.optional(z.array(z.unknown())), undefined),
});

export interface PlaceAddress {
  name: string | null;
  city: string | null;
  region: string | null;
  postal_code: string | null;
  country: string | null;
  country_code: string | null;
}

export interface PlaceSuggestion {
  id: string;
  mainText: string;
  secondaryText: string;
  formattedAddress: string;
  lat: number;
  lng: number;
  address: PlaceAddress;
}

const present = (v: string | null | undefined): v is string => typeof v === 'string' && v.trim() !== '';
const orNull = (v: string | null | undefined): string | null => (present(v) ? v : null);

/**
 * One search result from a GeoJSON feature, or null when the feature has no usable point:
 * fewer than two coordinates, or coordinates that are not finite numbers in range.
 */
export function toPlaceSuggestion(raw: unknown): PlaceSuggestion | null {
  const parsed = placeFeatureSchema.safeParse(raw);
  if (!parsed.success) return null;
  const p = parsed.data.properties ?? {};
  const coords = parsed.data.geometry?.coordinates ?? [];
  if (coords.length < 2) return null;
  const [lng, lat] = coords;
  if (typeof lat !== 'number' || typeof lng !== 'number' || !Number.isFinite(lat) || !Number.isFinite(lng)) return null;
  if (Math.abs(lat) > 90 || Math.abs(lng) > 180) return null;

  const street = present(p.street) ? (present(p.housenumber) ? `${p.street}, ${p.housenumber}` : p.street) : null;
  const name = orNull(p.name);
  const city = orNull(p.city);
  const country = orNull(p.country);

  const mainText = name ?? street ?? city ?? country ?? '—';
  const secondary: string[] = [];
  if (name) {
    if (street) secondary.push(street);
    if (city) secondary.push(city);
  } else if (street && city) {
    secondary.push(city);
  }
  if (country) secondary.push(country);

  const formatted = [street, orNull(p.postcode), city ?? orNull(p.district), orNull(p.state), country].filter(present);
  const osmId = p.osm_id === null || p.osm_id === undefined || p.osm_id === '' ? '?' : String(p.osm_id);

  return {
    id: `osm:${present(p.osm_type) ? p.osm_type : '?'}:${osmId}`,
    mainText,
    secondaryText: secondary.join(', '),
    formattedAddress: formatted.join(', '),
    lat,
    lng,
    address: {
      name,
      city: city ?? orNull(p.district) ?? orNull(p.county),
      region: orNull(p.state),
      postal_code: orNull(p.postcode),
      country,
      country_code: present(p.countrycode) ? p.countrycode.toLowerCase() : null,
    },
  };
}

export interface PlaceResults {
  suggestions: PlaceSuggestion[];
  /** Features the service found but that carry no point to put on the map. */
  withoutPoint: number;
}

/** The answer's features as suggestions, in order; an answer that is not a collection is a failure. */
export function toPlaceResults(body: unknown): PlaceResults {
  const parsed = placeCollectionSchema.safeParse(body);
  if (!parsed.success) throw new Error('The place search answered something that is not a feature collection');
  const suggestions: PlaceSuggestion[] = [];
  let withoutPoint = 0;
  for (const feature of parsed.data.features ?? []) {
    const s = toPlaceSuggestion(feature);
    if (s) suggestions.push(s);
    else withoutPoint += 1;
  }
  return { suggestions, withoutPoint };
}
