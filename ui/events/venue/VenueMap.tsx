import { useEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Spinner } from '../../core/components';
import { EventIcon } from '../components/EventIcon';
import { roundCoordinate } from './coordinates';
import type { VenueMapController } from './leafletMap';
import { placesInView } from './places.api';

export interface VenueMapProps {
  lat: number | null;
  lng: number | null;
  onLocationChange: (lat: number, lng: number) => void;
}

function MoveGlyph() {
  return (
    <svg width={14} height={14} viewBox="0 0 24 24" fill="none" stroke="currentColor" strokeWidth={2} strokeLinecap="round" strokeLinejoin="round" aria-hidden="true">
      <polyline points="5 9 2 12 5 15" />
      <polyline points="9 5 12 2 15 5" />
      <polyline points="15 19 12 22 9 19" />
      <polyline points="19 9 22 12 19 15" />
      <line x1="2" y1="12" x2="22" y2="12" />
      <line x1="12" y1="2" x2="12" y2="22" />
    </svg>
  );
}

type Point = { lat: number; lng: number } | null;
const pointOf = (lat: number | null, lng: number | null): Point => (lat !== null && lng !== null ? { lat, lng } : null);
const same = (a: Point, b: Point) => (a === null ? b === null : b !== null && a.lat === b.lat && a.lng === b.lng);

/**
 * The map panel: 240 px high, the pin at the venue's point. A click or tap puts the pin there,
 * a drag or the arrow keys (pin focused) move it; each move reports the point rounded to six decimals.
 */
export function VenueMap({ lat, lng, onLocationChange }: VenueMapProps) {
  const { t, i18n } = useTranslation();
  const container = useRef<HTMLDivElement>(null);
  const controller = useRef<VenueMapController | null>(null);
  const known = useRef<Point>(pointOf(lat, lng));
  const report = useRef(onLocationChange);
  const language = useRef(i18n.language);
  useEffect(() => {
    report.current = onLocationChange;
    language.current = i18n.language;
  });
  const [state, setState] = useState<'loading' | 'ready' | 'failed'>('loading');

  useEffect(() => {
    let live = true;
    import('./leafletMap')
      .then(({ createVenueMap }) => {
        if (!live || !container.current) return;
        controller.current = createVenueMap(container.current, {
          point: known.current,
          pinLabel: t('venue.map.pinLabel'),
          onPick: (pickedLat, pickedLng) => {
            const point = { lat: roundCoordinate(pickedLat), lng: roundCoordinate(pickedLng) };
            known.current = point;
            report.current(point.lat, point.lng);
          },
          // Few labels: the pin and the nearest landmarks must stay readable.
          loadLabels: (box, zoom, signal) => placesInView(box, zoom < 12 ? 12 : 24, language.current, signal),
        });
        setState('ready');
      })
      .catch(() => live && setState('failed'));
    return () => {
      live = false;
      controller.current?.destroy();
      controller.current = null;
    };
    // The map is built once; later points reach it through the effect below.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  useEffect(() => {
    const next = pointOf(lat, lng);
    if (same(next, known.current)) return;
    known.current = next;
    if (next) controller.current?.setPoint(next.lat, next.lng);
    else controller.current?.clearPoint();
  }, [lat, lng]);

  const hasPoint = lat !== null && lng !== null;
  return (
    <div className="flex flex-col overflow-hidden rounded-2xl border border-line">
      <div className="relative h-[240px] w-full">
        <div ref={container} className="venue-map absolute inset-0" data-testid="venue-map" />
        {state === 'loading' && (
          <div className="absolute inset-0 flex items-center justify-center">
            <Spinner />
          </div>
        )}
        {state === 'failed' && (
          <div role="alert" className="absolute inset-0 flex items-center justify-center bg-surface-secondary p-4 text-center text-sm text-ink-secondary">
            {t('venue.map.loadFailed')}
          </div>
        )}
        {state === 'ready' && !hasPoint && (
          <div className="pointer-events-none absolute inset-0 z-[500] flex flex-col items-center justify-center gap-1 text-center">
            <span className="flex flex-col items-center gap-1 rounded-2xl bg-white/85 px-4 py-2">
              <EventIcon name="map-pin" size={24} className="text-ink-secondary" />
              <span className="text-sm font-medium text-ink">{t('venue.map.noLocation')}</span>
              <span className="text-xs text-ink-secondary">{t('venue.map.clickHint')}</span>
            </span>
          </div>
        )}
      </div>
      {hasPoint && (
        <div className="flex items-center gap-2 border-t border-line bg-surface-secondary px-3 py-2 text-xs text-ink-secondary">
          <MoveGlyph />
          <span>{t('venue.map.dragHint')}</span>
        </div>
      )}
    </div>
  );
}
