import { useEffect, useState } from 'react';
import { storagePersistence, type StoragePersistence } from '../storage/persistence';

/** The window's storage persistence; "unknown" until the answer arrives. */
export function useStoragePersistence(): StoragePersistence {
  const [persistence, setPersistence] = useState<StoragePersistence>('unknown');
  useEffect(() => {
    let live = true;
    void storagePersistence().then((answer) => {
      if (live) setPersistence(answer);
    });
    return () => {
      live = false;
    };
  }, []);
  return persistence;
}
