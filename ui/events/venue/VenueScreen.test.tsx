import { fireEvent, screen, waitFor } from '@testing-library/react';
import { http, HttpResponse } from 'msw';
import { describe, expect, it, vi } from 'vitest';
import { env } from '../../core/env';
import { renderApp } from '../../tooling/renderApp';
import { signedInScreenTests } from '../../tooling/signedInTests';
import type { Event } from '../events.records';

// Leaflet needs a real layout engine; the map panel is covered by the browser journey.
vi.mock('./VenueMap', () => ({ VenueMap: () => <div data-testid="venue-map-stub" /> }));

const { server, api } = signedInScreenTests();
const places = (path: string) => `${env.placeSearchUrl}${path}`;

const EVENT: Event = { uuid: 'ev1', name: 'Jazz', event_format: 'offline', venue: { name: 'Old hall', meeting_point_note: 'Gate 2' } };
const MOSKVA = {
  type: 'Feature',
  geometry: { type: 'Point', coordinates: [20.461183, 44.812974] },
  properties: { osm_type: 'W', osm_id: 1014, name: 'Hotel Moskva', street: 'Terazije', housenumber: '20', postcode: '11000', city: 'Belgrade', country: 'Serbia', countrycode: 'RS' },
};

function service(search: (url: URL) => Response, onUpdate: (body: unknown) => Response = () => HttpResponse.json({ success: true, data: EVENT })) {
  const searches: URL[] = [];
  const sent: unknown[] = [];
  server.use(
    http.get(api('/events/ev1'), () => HttpResponse.json({ success: true, data: EVENT })),
    http.get(api('/mobile/location'), () => HttpResponse.json({ success: true, data: { lat: 44.81234, lng: 20.46123 } })),
    http.get(places('/search'), ({ request }) => {
      const url = new URL(request.url);
      searches.push(url);
      return search(url);
    }),
    http.get(places('/in-view'), () => HttpResponse.json({ type: 'FeatureCollection', features: [] })),
    http.put(api('/events/ev1'), async ({ request }) => {
      const body = await request.json();
      sent.push(body);
      return onUpdate(body);
    }),
  );
  return { searches, sent };
}

async function openScreen() {
  await renderApp('/events/ev1/venue');
  return (await screen.findByRole('searchbox', { name: 'Enter address or venue name' }, { timeout: 5000 })) as HTMLInputElement;
}

describe('the venue screen against the services', { timeout: 20_000 }, () => {
  it('searches with the location bias, picks a result and saves the whole venue', async () => {
    const { searches, sent } = service(() => HttpResponse.json({ type: 'FeatureCollection', features: [MOSKVA] }));
    const search = await openScreen();
    expect(screen.getByLabelText('Venue name')).toHaveValue('Old hall');
    fireEvent.change(search, { target: { value: 'moskva' } });
    fireEvent.click(await screen.findByRole('button', { name: /Hotel Moskva/ }, { timeout: 5000 }));
    expect(searches.at(-1)?.searchParams.toString()).toBe('q=moskva&lang=en&limit=10&lat=44.812340&lon=20.461230');
    expect(screen.getByLabelText('Latitude')).toHaveValue('44.812974');
    fireEvent.click(screen.getByRole('button', { name: 'Save' }));
    await waitFor(() => expect(sent).toHaveLength(1), { timeout: 5000 });
    expect(sent[0]).toEqual({
      venue: {
        place_id: 'osm:W:1014',
        name: 'Hotel Moskva',
        formatted_address: 'Terazije, 20, 11000, Belgrade, Serbia',
        address_line: 'Terazije, 20, 11000, Belgrade, Serbia',
        city: 'Belgrade',
        region: null,
        postal_code: '11000',
        country: 'Serbia',
        country_code: 'rs',
        lat: 44.812974,
        lng: 20.461183,
        map_provider: 'osm',
        meeting_point_note: 'Gate 2',
      },
    });
  });

  it('says the search failed instead of "Nothing found", and retries', async () => {
    let fail = true;
    service(() => (fail ? HttpResponse.json({ message: 'down' }, { status: 500 }) : HttpResponse.json({ type: 'FeatureCollection', features: [] })));
    const search = await openScreen();
    fireEvent.change(search, { target: { value: 'moskva' } });
    expect(await screen.findByText('The place search failed. Try again.', {}, { timeout: 5000 })).toBeInTheDocument();
    expect(screen.queryByText('Nothing found')).toBeNull();
    fail = false;
    fireEvent.click(screen.getByRole('button', { name: 'Retry' }));
    expect(await screen.findByText('Nothing found', {}, { timeout: 5000 })).toBeInTheDocument();
  });

  it('one character sends nothing; a typed "44,5" is kept as 44.5', async () => {
    const { searches, sent } = service(() => HttpResponse.json({ type: 'FeatureCollection', features: [] }));
    const search = await openScreen();
    fireEvent.change(search, { target: { value: 'm' } });
    expect(await screen.findByText('Type at least 2 characters')).toBeInTheDocument();
    fireEvent.change(screen.getByLabelText('Latitude'), { target: { value: '44,5' } });
    fireEvent.change(screen.getByLabelText('Longitude'), { target: { value: '20,25' } });
    fireEvent.click(screen.getByRole('button', { name: 'Save' }));
    await waitFor(() => expect(sent).toHaveLength(1), { timeout: 5000 });
    expect(sent[0]).toMatchObject({ venue: { lat: 44.5, lng: 20.25, map_provider: 'google' } });
    expect(searches).toEqual([]);
  });

  it('keeps the draft and says why when the service refuses the save', async () => {
    service(
      () => HttpResponse.json({ type: 'FeatureCollection', features: [] }),
      () => HttpResponse.json({ success: false, message: 'The lat must be between -90 and 90.' }, { status: 422 }),
    );
    await openScreen();
    fireEvent.change(screen.getByLabelText('Venue name'), { target: { value: 'New hall' } });
    fireEvent.click(screen.getByRole('button', { name: 'Save' }));
    expect(await screen.findByText('Failed to save venue', {}, { timeout: 5000 })).toBeInTheDocument();
    await waitFor(() => expect(document.body.textContent).toContain('The lat must be between -90 and 90.'), { timeout: 3000 });
    expect(screen.getByLabelText('Venue name')).toHaveValue('New hall');
  });
});
