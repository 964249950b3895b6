import { useEffect, useState, useSyncExternalStore } from 'react';
import { serviceReachability } from '../api/reachability';

export interface NetworkState {
  isOnline: boolean;
  isLoading: boolean;
}

/**
 * Online means the web engine reports a connection and the service answers. The engine's flag
 * alone says "online" while the service is stopped or out of reach, and every request would
 * then wait for its time-out; the reachability record turns that into "offline" at the first
 * request that gets no answer.
 */
export function useNetwork(): NetworkState {
  const [link, setLink] = useState<NetworkState>({ isOnline: true, isLoading: true });
  const reachable = useSyncExternalStore(serviceReachability.subscribe, serviceReachability.isReachable, serviceReachability.isReachable);

  useEffect(() => {
    const read = () => {
      let connected = true;
      try {
        connected = navigator.onLine !== false;
      } catch {
        // No network service: unknown counts as connected.
      }
      setLink({ isOnline: connected, isLoading: false });
      return connected;
    };
    read();
    const onOnline = () => {
      // The link is back: ask the service now rather than at the probe's next turn.
      if (read()) serviceReachability.probeNow();
    };
    window.addEventListener('online', onOnline);
    window.addEventListener('offline', read);
    return () => {
      window.removeEventListener('online', onOnline);
      window.removeEventListener('offline', read);
    };
  }, []);

  return { isOnline: link.isOnline && reachable, isLoading: link.isLoading };
}
