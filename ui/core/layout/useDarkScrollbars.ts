import { useEffect } from 'react';

/** Light scrollbars on a dark screen: marks the root element while the calling screen is shown. */
export function useDarkScrollbars(): void {
  useEffect(() => {
    const root = document.documentElement;
    root.dataset.scrollbars = 'dark';
    return () => {
      delete root.dataset.scrollbars;
    };
  }, []);
}
