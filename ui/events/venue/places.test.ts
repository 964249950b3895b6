import { describe, expect, it } from 'vitest';
import { mapSearchUrl } from './mapLink';
import { biasKey, placeSearchUrl, searchLanguage } from './places.api';

const BASE = 'http://127.0.0.1:1/places';

describe('the place search request', () => {
  it.each<[string, string, string, { lat: number; lng: number } | null, string | null]>([
    ['one character sends nothing', 'a', 'en', null, null],
    ['blank padding does not count', '  a ', 'en', null, null],
    ['two characters search', 'ab', 'en', null, `${BASE}/search?q=ab&lang=en&limit=10`],
    ['the text is trimmed and encoded', '  Hotel Moskva ', 'de', null, `${BASE}/search?q=Hotel+Moskva&lang=de&limit=10`],
    ['russian asks in english', 'ab', 'ru', null, `${BASE}/search?q=ab&lang=en&limit=10`],
    ['a location goes with six decimals', 'ab', 'en', { lat: 44.81234, lng: 20.46123 }, `${BASE}/search?q=ab&lang=en&limit=10&lat=44.812340&lon=20.461230`],
    ['a location that is not finite is left out', 'ab', 'it', { lat: Number.NaN, lng: 20 }, `${BASE}/search?q=ab&lang=it&limit=10`],
  ])('%s', (_case, query, language, location, expected) => {
    expect(placeSearchUrl(BASE, query, language, location)).toBe(expected);
  });

  it.each([
    ['en', 'en'],
    ['fr-CA', 'fr'],
    ['sr', 'en'],
    ['', 'en'],
  ])('language %s is asked as %s', (language, expected) => {
    expect(searchLanguage(language)).toBe(expected);
  });

  it('keys the bias with two decimals, or none', () => {
    expect(biasKey({ lat: 44.81234, lng: 20.46123 })).toBe('44.81,20.46');
    expect(biasKey(null)).toBe('no-bias');
  });
});

describe('the outside map link', () => {
  it.each<[string, string, number, number, string | null]>([
    ['a point', 'https://www.google.com', 44.812974, 20.461183, 'https://www.google.com/maps/search/?api=1&query=44.812974%2C20.461183'],
    ['a negative point on another host', 'https://maps.example', -33.5, -70.25, 'https://maps.example/maps/search/?api=1&query=-33.5%2C-70.25'],
    ['a latitude out of range', 'https://www.google.com', 91, 20, null],
    ['no number', 'https://www.google.com', Number.NaN, 20, null],
    ['a host that is not a web address', 'javascript:alert(1)', 44, 20, null],
  ])('%s', (_case, host, lat, lng, expected) => {
    expect(mapSearchUrl(host, lat, lng)).toBe(expected);
  });
});
