import { useEffect, useState } from 'react';
import type { GeoPoint } from './places.api';
import { serverLocation } from './venue.queries';

export type LocationSource = 'device' | 'server';
export interface UserLocation {
  status: 'idle' | 'loading' | 'ready';
  point: (GeoPoint & { source: LocationSource }) | null;
}

const LAST_KNOWN_MAX_AGE_MS = 1_800_000;
// Past this the search stops waiting for the device and asks the service instead.
const DEVICE_TIMEOUT_MS = 8_000;

async function deviceLocation(): Promise<GeoPoint | null> {
  if (typeof navigator === 'undefined' || !navigator.geolocation) return null;
  try {
    const state = await navigator.permissions?.query({ name: 'geolocation' });
    if (state?.state === 'denied') return null;
  } catch {
    // Without the permissions interface the position request itself asks.
  }
  return new Promise((resolve) => {
    navigator.geolocation.getCurrentPosition(
      (p) => resolve({ lat: p.coords.latitude, lng: p.coords.longitude }),
      () => resolve(null),
      { enableHighAccuracy: false, maximumAge: LAST_KNOWN_MAX_AGE_MS, timeout: DEVICE_TIMEOUT_MS },
    );
  });
}

/** Where the organizer roughly is, once per screen: the device's position, else the service's guess. */
export function useUserLocation(): UserLocation {
  // The lookup starts as the screen mounts, so the first state already says it is under way.
  const [location, setLocation] = useState<UserLocation>({ status: 'loading', point: null });
  useEffect(() => {
    let live = true;
    void (async () => {
      const device = await deviceLocation();
      const point = device ? { ...device, source: 'device' as const } : await serverLocation().then((s) => (s ? { ...s, source: 'server' as const } : null));
      if (live) setLocation({ status: 'ready', point });
    })();
    return () => {
      live = false;
    };
  }, []);
  return location;
}
