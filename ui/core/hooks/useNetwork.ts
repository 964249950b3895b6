import { useEffect, useState } from 'react';

export interface NetworkState {
  isOnline: boolean;
  isLoading: boolean;
}

/**
 * The connection as the web engine sees it. "Online" means connected; whether the internet
 * is reachable beyond that is unknown here, which counts as online.
 */
export function useNetwork(): NetworkState {
  const [state, setState] = useState<NetworkState>({ isOnline: true, isLoading: true });

  useEffect(() => {
    const read = () => {
      try {
        setState({ isOnline: navigator.onLine !== false, isLoading: false });
      } catch {
        setState({ isOnline: true, isLoading: false });
      }
    };
    read();
    window.addEventListener('online', read);
    window.addEventListener('offline', read);
    return () => {
      window.removeEventListener('online', read);
      window.removeEventListener('offline', read);
    };
  }, []);

  return state;
}
