// Service clients live in their own chunks and load on first use. One promise per path: a
// second request while loading or after loading gets the same promise; a failed load is
// forgotten so the next request tries again.

export type Importer<M> = (path: string) => Promise<M>;

export function createClientLoader<M>(importer: Importer<M>): (path: string) => Promise<M> {
  const loads = new Map<string, Promise<M>>();
  return (path) => {
    const known = loads.get(path);
    if (known) return known;
    let load: Promise<M>;
    try {
      load = importer(path);
    } catch (error) {
      load = Promise.reject(error);
    }
    const tracked = load.catch((error: unknown) => {
      if (loads.get(path) === tracked) loads.delete(path);
      throw error;
    });
    loads.set(path, tracked);
    return tracked;
  };
}

// Literal import() calls, so the build splits each client into its own chunk.
const importers = {
  opener: () => import('./clients/opener'),
  deepLink: () => import('./clients/deepLink'),
  updater: () => import('./clients/updater'),
  process: () => import('./clients/process'),
  profile: () => import('./clients/profile'),
  app: () => import('./clients/app'),
  downloads: () => import('./clients/downloads'),
};

export type ClientName = keyof typeof importers;
export type ClientModule<K extends ClientName> = Awaited<ReturnType<(typeof importers)[K]>>;

const loadAny = createClientLoader<unknown>((path) => {
  const importer = importers[path as ClientName];
  if (!importer) return Promise.reject(new Error(`No desktop client "${path}"`));
  return importer();
});

export function loadClient<K extends ClientName>(name: K): Promise<ClientModule<K>> {
  return loadAny(name) as Promise<ClientModule<K>>;
}
