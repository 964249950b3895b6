// The worker's code is inlined in the bundle and started from a Blob URL: a worker script is
// loaded the way fetch() loads, and that fails for the app scheme's own files on Qt 6.4.
import ManifestWorker from './manifestWorker?worker&inline';

export function startManifestWorker(): Worker {
  return new ManifestWorker({ name: 'zentia-manifest' });
}
