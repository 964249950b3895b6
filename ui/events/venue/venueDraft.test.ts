import { describe, expect, it } from 'vitest';
import { applyAddress, applyMapPoint, applySuggestion, applyText, draftFromVenue, draftProblem, venueBody, type VenueDraft } from './venueDraft';
import type { PlaceSuggestion } from './placeSuggestion';

const empty = draftFromVenue(null);
const suggestion: PlaceSuggestion = {
  id: 'osm:W:1014',
  mainText: 'Hotel Moskva',
  secondaryText: 'Terazije, 20, Belgrade, Serbia',
  formattedAddress: 'Terazije, 20, 11000, Belgrade, Serbia',
  lat: 44.812974,
  lng: 20.461183,
  address: { name: 'Hotel Moskva', city: 'Belgrade', region: null, postal_code: '11000', country: 'Serbia', country_code: 'rs' },
};

describe('the draft from the event venue', () => {
  it.each<[string, Parameters<typeof draftFromVenue>[0], Partial<VenueDraft>]>([
    ['no venue: all empty and the google provider', null, { name: null, lat: null, lng: null, map_provider: 'google', formatted_address: null }],
    ['the address line stands in for a missing formatted address', { address_line: 'Terazije 20' }, { formatted_address: 'Terazije 20', address_line: 'Terazije 20' }],
    ['the formatted address wins', { formatted_address: 'A', address_line: 'B' }, { formatted_address: 'A', address_line: 'B' }],
    ['a stored provider is kept', { map_provider: 'osm' }, { map_provider: 'osm' }],
    ['coordinates and the note are kept', { lat: 44.8, lng: 20.4, meeting_point_note: 'Gate 2' }, { lat: 44.8, lng: 20.4, meeting_point_note: 'Gate 2' }],
  ])('%s', (_case, venue, expected) => {
    expect(draftFromVenue(venue)).toMatchObject(expected);
  });
});

describe('changing the draft', () => {
  it('a picked result fills the place and sets the osm provider, keeping members it lacks', () => {
    const before: VenueDraft = { ...empty, region: 'Central Serbia', meeting_point_note: 'Lobby' };
    expect(applySuggestion(before, suggestion)).toEqual({
      place_id: 'osm:W:1014',
      name: 'Hotel Moskva',
      formatted_address: 'Terazije, 20, 11000, Belgrade, Serbia',
      address_line: 'Terazije, 20, 11000, Belgrade, Serbia',
      city: 'Belgrade',
      region: 'Central Serbia',
      postal_code: '11000',
      country: 'Serbia',
      country_code: 'rs',
      lat: 44.812974,
      lng: 20.461183,
      map_provider: 'osm',
      meeting_point_note: 'Lobby',
    });
  });

  it('a result without an address name takes its main text', () => {
    expect(applySuggestion(empty, { ...suggestion, address: { ...suggestion.address, name: null }, mainText: 'Terazije, 20' }).name).toBe('Terazije, 20');
  });

  it('a map point is rounded, drops the place id and keeps the provider', () => {
    const picked = applySuggestion(empty, suggestion);
    expect(applyMapPoint(picked, 44.1234567, 20.7654321)).toMatchObject({ lat: 44.123457, lng: 20.765432, place_id: null, map_provider: 'osm' });
    expect(applyMapPoint({ ...empty, map_provider: null }, 1, 2).map_provider).toBe('google');
  });

  it('the address input sets both address members, an emptied one clears them', () => {
    expect(applyAddress(empty, 'Terazije 20')).toMatchObject({ formatted_address: 'Terazije 20', address_line: 'Terazije 20' });
    expect(applyAddress(applyAddress(empty, 'x'), '')).toMatchObject({ formatted_address: null, address_line: null });
    expect(applyText(empty, 'city', '')).toMatchObject({ city: null });
  });
});

describe('saving the draft', () => {
  it.each<[string, Partial<VenueDraft>, ReturnType<typeof draftProblem>]>([
    ['only a meeting-point note', { meeting_point_note: 'Gate 2' }, 'empty'],
    ['a blank name and address', { name: '  ', formatted_address: ' ' }, 'empty'],
    ['a name', { name: 'Hall' }, null],
    ['an address', { formatted_address: 'Terazije 20' }, null],
    ['a latitude without longitude', { name: 'Hall', lat: 44.8 }, 'halfPoint'],
    ['both coordinates', { name: 'Hall', lat: 44.8, lng: 20.4 }, null],
  ])('%s', (_case, change, problem) => {
    expect(draftProblem({ ...empty, ...change })).toBe(problem);
  });

  it('sends every member, texts trimmed and blanks as null', () => {
    expect(venueBody({ ...applySuggestion(empty, suggestion), name: '  Hotel Moskva ', city: '   ', country_code: 'RS', meeting_point_note: ' Lobby ' })).toEqual({
      place_id: 'osm:W:1014',
      name: 'Hotel Moskva',
      formatted_address: 'Terazije, 20, 11000, Belgrade, Serbia',
      address_line: 'Terazije, 20, 11000, Belgrade, Serbia',
      city: null,
      region: null,
      postal_code: '11000',
      country: 'Serbia',
      country_code: 'rs',
      lat: 44.812974,
      lng: 20.461183,
      map_provider: 'osm',
      meeting_point_note: 'Lobby',
    });
  });
});
