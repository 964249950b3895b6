import type { EventVenue } from '../events.records';
import { roundCoordinate } from './coordinates';
import type { PlaceSuggestion } from './placeSuggestion';

export type MapProvider = 'google' | 'osm';

/** The venue screen's working copy of the event's venue; every member null when absent. */
export interface VenueDraft {
  place_id: string | null;
  name: string | null;
  formatted_address: string | null;
  address_line: string | null;
  city: string | null;
  region: string | null;
  postal_code: string | null;
  country: string | null;
  country_code: string | null;
  lat: number | null;
  lng: number | null;
  map_provider: string | null;
  meeting_point_note: string | null;
}

export type DraftTextMember = 'name' | 'city' | 'region' | 'postal_code' | 'country' | 'meeting_point_note';

const str = (v: string | null | undefined): string | null => (typeof v === 'string' ? v : null);
const num = (v: number | null | undefined): number | null => (typeof v === 'number' && Number.isFinite(v) ? v : null);

export function draftFromVenue(venue: EventVenue | null | undefined): VenueDraft {
  const v = venue ?? {};
  return {
    place_id: str(v.place_id),
    name: str(v.name),
    formatted_address: str(v.formatted_address) ?? str(v.address_line),
    address_line: str(v.address_line),
    city: str(v.city),
    region: str(v.region),
    postal_code: str(v.postal_code),
    country: str(v.country),
    country_code: str(v.country_code),
    lat: num(v.lat),
    lng: num(v.lng),
    map_provider: str(v.map_provider) ?? 'google',
    meeting_point_note: str(v.meeting_point_note),
  };
}

/** A picked search result fills the draft; address members it lacks keep the draft's values. */
export function applySuggestion(draft: VenueDraft, s: PlaceSuggestion): VenueDraft {
  const a = s.address;
  return {
    ...draft,
    place_id: s.id,
    name: a.name ?? s.mainText,
    formatted_address: s.formattedAddress,
    address_line: s.formattedAddress,
    city: a.city ?? draft.city,
    region: a.region ?? draft.region,
    postal_code: a.postal_code ?? draft.postal_code,
    country: a.country ?? draft.country,
    country_code: a.country_code ?? draft.country_code,
    lat: s.lat,
    lng: s.lng,
    map_provider: 'osm',
  };
}

/** A point set on the map no longer is the searched place, so its id goes; the provider stays. */
export function applyMapPoint(draft: VenueDraft, lat: number, lng: number): VenueDraft {
  return { ...draft, lat: roundCoordinate(lat), lng: roundCoordinate(lng), place_id: null, map_provider: draft.map_provider ?? 'google' };
}

/** The address input feeds both address members. */
export function applyAddress(draft: VenueDraft, typed: string): VenueDraft {
  const value = typed === '' ? null : typed;
  return { ...draft, formatted_address: value, address_line: value };
}

export function applyText(draft: VenueDraft, member: DraftTextMember, typed: string): VenueDraft {
  return { ...draft, [member]: typed === '' ? null : typed };
}

export type DraftProblem = 'empty' | 'halfPoint';

/** Why the draft cannot be saved, or null. */
export function draftProblem(draft: VenueDraft): DraftProblem | null {
  if (!draft.name?.trim() && !draft.formatted_address?.trim()) return 'empty';
  // One coordinate alone puts no pin anywhere; the service would keep it all the same.
  if ((draft.lat === null) !== (draft.lng === null)) return 'halfPoint';
  return null;
}

const clean = (v: string | null): string | null => {
  const t = v?.trim() ?? '';
  return t === '' ? null : t;
};

/** The event update's `venue`: the whole draft, texts trimmed and blank ones null. */
export function venueBody(draft: VenueDraft): Required<{ [K in keyof VenueDraft]: VenueDraft[K] }> {
  return {
    place_id: clean(draft.place_id),
    name: clean(draft.name),
    formatted_address: clean(draft.formatted_address),
    address_line: clean(draft.address_line),
    city: clean(draft.city),
    region: clean(draft.region),
    postal_code: clean(draft.postal_code),
    country: clean(draft.country),
    country_code: clean(draft.country_code)?.toLowerCase() ?? null,
    lat: draft.lat,
    lng: draft.lng,
    map_provider: clean(draft.map_provider),
    meeting_point_note: clean(draft.meeting_point_note),
  };
}
