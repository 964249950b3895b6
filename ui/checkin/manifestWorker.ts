// The manifest download worker: one job, then the page ends it.
import { runManifestJob, type JobMessage, type ManifestJob } from './manifestJob';

interface WorkerScope {
  onmessage: ((event: MessageEvent<ManifestJob>) => void) | null;
  postMessage(message: JobMessage): void;
}

const scope = self as unknown as WorkerScope;
scope.onmessage = (event) => void runManifestJob(event.data, (message) => scope.postMessage(message));
