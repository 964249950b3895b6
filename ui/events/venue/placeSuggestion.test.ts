import { describe, expect, it } from 'vitest';
import { toPlaceResults, toPlaceSuggestion } from './placeSuggestion';

const feature = (properties: Record<string, unknown>, coordinates: unknown[] = [20.46, 44.81]) => ({ type: 'Feature', properties, geometry: { type: 'Point', coordinates } });

describe('a search feature as a suggestion', () => {
  it.each<[string, Record<string, unknown>, { id: string; mainText: string; secondaryText: string; formattedAddress: string }]>([
    [
      'a named venue with street, city and country',
      { osm_type: 'W', osm_id: 1014, name: 'Hotel Moskva', street: 'Terazije', housenumber: '20', postcode: '11000', city: 'Belgrade', state: 'City of Belgrade', country: 'Serbia' },
      { id: 'osm:W:1014', mainText: 'Hotel Moskva', secondaryText: 'Terazije, 20, Belgrade, Serbia', formattedAddress: 'Terazije, 20, 11000, Belgrade, City of Belgrade, Serbia' },
    ],
    [
      'no name: street with number is the main text, the city and country follow',
      { osm_type: 'N', osm_id: 7, street: 'Main', housenumber: '1', city: 'Novi Sad', country: 'Serbia' },
      { id: 'osm:N:7', mainText: 'Main, 1', secondaryText: 'Novi Sad, Serbia', formattedAddress: 'Main, 1, Novi Sad, Serbia' },
    ],
    ['no name and no street: the city', { osm_type: 'N', osm_id: 8, city: 'Niš', country: 'Serbia' }, { id: 'osm:N:8', mainText: 'Niš', secondaryText: 'Serbia', formattedAddress: 'Niš, Serbia' }],
    ['only a country', { osm_type: 'R', osm_id: 9, country: 'Serbia' }, { id: 'osm:R:9', mainText: 'Serbia', secondaryText: 'Serbia', formattedAddress: 'Serbia' }],
    ['nothing at all', {}, { id: 'osm:?:?', mainText: '—', secondaryText: '', formattedAddress: '' }],
    [
      'a street without a city leaves the secondary text to the country',
      { osm_type: 'W', osm_id: 3, street: 'Dunavska', country: 'Serbia' },
      { id: 'osm:W:3', mainText: 'Dunavska', secondaryText: 'Serbia', formattedAddress: 'Dunavska, Serbia' },
    ],
    [
      'the district stands in for a missing city in the address',
      { osm_type: 'W', osm_id: 4, name: 'Hall', district: 'Zemun', country: 'Serbia' },
      { id: 'osm:W:4', mainText: 'Hall', secondaryText: 'Serbia', formattedAddress: 'Zemun, Serbia' },
    ],
    ['members of the wrong type are left out', { osm_type: 5, osm_id: { x: 1 }, name: 12, city: 'Belgrade' }, { id: 'osm:?:?', mainText: 'Belgrade', secondaryText: '', formattedAddress: 'Belgrade' }],
  ])('%s', (_case, properties, expected) => {
    expect(toPlaceSuggestion(feature(properties))).toMatchObject(expected);
  });

  it('reads the point longitude first and the address parts', () => {
    const s = toPlaceSuggestion(feature({ osm_type: 'W', osm_id: 1, name: 'Hall', district: 'Zemun', county: 'Srem', state: 'Vojvodina', postcode: '21000', country: 'Serbia', countrycode: 'RS' }, [19.84, 45.25]));
    expect(s).toMatchObject({ lat: 45.25, lng: 19.84, address: { name: 'Hall', city: 'Zemun', region: 'Vojvodina', postal_code: '21000', country: 'Serbia', country_code: 'rs' } });
    expect(toPlaceSuggestion(feature({ county: 'Srem' }))?.address.city).toBe('Srem');
  });

  it.each<[string, unknown]>([
    ['no coordinates', feature({ name: 'X' }, [])],
    ['one coordinate', feature({ name: 'X' }, [20])],
    ['coordinates as text', feature({ name: 'X' }, ['20', '44'])],
    ['a latitude out of range', feature({ name: 'X' }, [20, 95])],
    ['no geometry', { properties: { name: 'X' } }],
    ['not an object', 'feature'],
  ])('drops a feature with %s', (_case, raw) => {
    expect(toPlaceSuggestion(raw)).toBeNull();
  });

  it('keeps the order and counts what had no point', () => {
    const r = toPlaceResults({ features: [feature({ name: 'A' }), feature({ name: 'B' }, []), feature({ name: 'C' })] });
    expect(r.suggestions.map((s) => s.mainText)).toEqual(['A', 'C']);
    expect(r.withoutPoint).toBe(1);
    expect(toPlaceResults({})).toEqual({ suggestions: [], withoutPoint: 0 });
    expect(() => toPlaceResults('nope')).toThrow();
  });
});
