// The map panel's engine: a Leaflet map over a base map drawn from bundled Natural Earth data
// (public domain), the known places of the view as labelled points, and one draggable pin.
// Nothing here reaches a remote site: no tiles, no fonts, no images from outside.
import L from 'leaflet';
import 'leaflet/dist/leaflet.css';
import './venueMap.css';
import { mesh, feature } from 'topojson-client';
import type { MapLabel, ViewBox } from './places.api';

export const DEFAULT_CENTER = { lat: 44.7866, lng: 20.4489 };
export const DEFAULT_ZOOM = 10;
export const POINT_ZOOM = 15;
const SET_ZOOM_AT_LEAST = 14;
const PIN_COLOR = '#ef4444';
// Arrow keys move the pin by this many screen pixels, with Shift by one pixel.
const KEY_STEP_PX = 10;

const PIN_SVG =
  `<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 24 24" aria-hidden="true">` +
  `<path fill="${PIN_COLOR}" stroke="#7f1d1d" stroke-width="0.8" d="M12 1.5a7.5 7.5 0 0 0-7.5 7.5c0 5.6 7.5 13.5 7.5 13.5S19.5 14.6 19.5 9A7.5 7.5 0 0 0 12 1.5z"/>` +
  `<circle cx="12" cy="9" r="2.8" fill="#fff"/></svg>`;

export interface VenueMapOptions {
  point: { lat: number; lng: number } | null;
  pinLabel: string;
  onPick: (lat: number, lng: number) => void;
  loadLabels: (box: ViewBox, zoom: number, signal: AbortSignal) => Promise<MapLabel[]>;
}

export interface VenueMapController {
  setPoint: (lat: number, lng: number) => void;
  clearPoint: () => void;
  destroy: () => void;
}

// The data's types as the TopoJSON client takes them.
type TopoData = Parameters<typeof mesh>[0];
type TopoObject = NonNullable<Parameters<typeof mesh>[1]>;
type WorldTopology = TopoData & { objects: { countries: TopoObject; land: TopoObject } };

async function drawBaseMap(map: L.Map, isLive: () => boolean) {
  const world = (await import('world-atlas/countries-50m.json')).default as unknown as WorldTopology;
  if (!isLive()) return;
  const land = feature(world, world.objects.land);
  const borders = mesh(world, world.objects.countries, (a, b) => a !== b);
  L.geoJSON(land, { interactive: false, style: { stroke: false, fillColor: '#f2efe6', fillOpacity: 1 } }).addTo(map);
  L.geoJSON(borders, { interactive: false, style: { color: '#9a8f97', weight: 1, dashArray: '4 3', fill: false } }).addTo(map);
}

function labelElement(text: string): HTMLElement {
  // Names come from the place service: put them in as text, never as markup.
  const span = document.createElement('span');
  span.textContent = text;
  return span;
}

export function createVenueMap(container: HTMLElement, options: VenueMapOptions): VenueMapController {
  let live = true;
  const map = L.map(container, { zoomControl: false, attributionControl: false, minZoom: 2, maxZoom: 19, worldCopyJump: true });
  L.control.zoom({ position: 'topright' }).addTo(map);
  L.control.attribution({ prefix: false, position: 'bottomright' }).addAttribution('Natural Earth').addTo(map);
  map.setView(options.point ?? DEFAULT_CENTER, options.point ? POINT_ZOOM : DEFAULT_ZOOM);
  void drawBaseMap(map, () => live).catch(() => undefined);

  const labels = L.layerGroup().addTo(map);
  let labelsLoad: AbortController | null = null;
  const refreshLabels = () => {
    labelsLoad?.abort();
    const load = new AbortController();
    labelsLoad = load;
    const b = map.getBounds();
    options
      .loadLabels({ south: b.getSouth(), west: b.getWest(), north: b.getNorth(), east: b.getEast() }, map.getZoom(), load.signal)
      .then((found) => {
        if (!live || load.signal.aborted) return;
        labels.clearLayers();
        for (const place of found) {
          // Labels sit in a pane below the pin's, so they never hide it.
          L.circleMarker([place.lat, place.lng], { radius: 3, color: '#5f5e5a', weight: 1, fillColor: '#ffffff', fillOpacity: 1, interactive: false })
            .bindTooltip(labelElement(place.label), { permanent: true, direction: 'right', offset: [4, 0], className: 'venue-map-label', interactive: false, pane: 'shadowPane' })
            .addTo(labels);
        }
      })
      .catch(() => undefined);
  };
  map.on('moveend', refreshLabels);
  refreshLabels();

  let marker: L.Marker | null = null;
  const report = (at: L.LatLng) => options.onPick(at.lat, at.lng);

  const onKey = (event: KeyboardEvent) => {
    const step = event.shiftKey ? 1 : KEY_STEP_PX;
    const moves: Record<string, [number, number]> = { ArrowUp: [0, -step], ArrowDown: [0, step], ArrowLeft: [-step, 0], ArrowRight: [step, 0] };
    const move = moves[event.key];
    if (!move || !marker) return;
    // The map pans on arrow keys too; while the pin has the focus the keys are the pin's.
    event.preventDefault();
    event.stopPropagation();
    const at = map.latLngToContainerPoint(marker.getLatLng()).add(L.point(move[0], move[1]));
    const next = map.containerPointToLatLng(at).wrap();
    marker.setLatLng(next);
    if (!map.getBounds().pad(-0.1).contains(next)) map.panTo(next);
    report(next);
  };

  const placeMarker = (at: L.LatLngExpression) => {
    if (marker) {
      marker.setLatLng(at);
      return;
    }
    marker = L.marker(at, {
      icon: L.divIcon({ className: 'venue-pin', html: PIN_SVG, iconSize: [32, 32], iconAnchor: [16, 31] }),
      draggable: true,
      keyboard: true,
      title: options.pinLabel,
      alt: options.pinLabel,
      autoPan: true,
    }).addTo(map);
    const element = marker.getElement();
    element?.setAttribute('role', 'button');
    element?.setAttribute('aria-label', options.pinLabel);
    element?.addEventListener('keydown', onKey);
    marker.on('dragend', () => marker && report(marker.getLatLng().wrap()));
  };

  if (options.point) placeMarker(options.point);

  map.on('click', (e: L.LeafletMouseEvent) => {
    const at = e.latlng.wrap();
    placeMarker(at);
    report(at);
  });

  return {
    setPoint: (lat, lng) => {
      placeMarker([lat, lng]);
      map.flyTo([lat, lng], Math.max(map.getZoom(), SET_ZOOM_AT_LEAST), { duration: 0.6 });
    },
    clearPoint: () => {
      marker?.getElement()?.removeEventListener('keydown', onKey);
      marker?.remove();
      marker = null;
    },
    destroy: () => {
      live = false;
      labelsLoad?.abort();
      map.remove();
    },
  };
}
