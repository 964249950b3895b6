import { delay, http, HttpResponse } from 'msw';
import { setupServer } from 'msw/node';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { env } from '../core/env';
import { downloadManifest, type DownloadProgress, type ManifestWorkerPort } from './manifestDownload';
import { offlineStore } from './offlineStore';
import { EVENT, freshIndexedDB, inProcessWorker, manifestOf, ticket } from './testFixtures';

const server = setupServer();
const manifestUrl = `${env.apiBaseUrl}/events/${EVENT}/checkin/manifest`;
const manifest = manifestOf(Array.from({ length: 450 }, (_, i) => ticket(i + 1, `M-${i + 1}`)));

beforeAll(() => server.listen({ onUnhandledRequest: 'error' }));
beforeEach(async () => {
  await offlineStore.close();
  vi.stubGlobal('indexedDB', freshIndexedDB());
});
afterEach(() => {
  server.resetHandlers();
  vi.unstubAllGlobals();
});
afterAll(() => server.close());

/** A worker that records whether it was ended. */
function watched(port: ManifestWorkerPort = inProcessWorker()) {
  const terminate = vi.spyOn(port, 'terminate');
  return { port, terminate, start: async () => port };
}

describe('manifest download', () => {
  it('reports the download and then the storing, and ends the worker', async () => {
    server.use(http.get(manifestUrl, () => HttpResponse.json({ success: true, data: manifest })));
    const phases: DownloadProgress['phase'][] = [];
    const worker = watched();
    const summary = await downloadManifest(EVENT, {
      responseType: 'arraybuffer',
      startWorker: worker.start,
      onProgress: (p) => {
        if (phases[phases.length - 1] !== p.phase) phases.push(p.phase);
      },
    });
    expect(summary).toMatchObject({ event_uuid: EVENT, ticket_count: 450 });
    expect(phases).toEqual(['downloading', 'storing']);
    expect(worker.terminate).toHaveBeenCalledTimes(1);
    expect((await offlineStore.scanOffline(EVENT, 'm-450')).kind).toBe('result');
  });

  it('has no overall time limit, but gives up when no byte comes for the stall time', async () => {
    server.use(
      http.get(manifestUrl, async () => {
        await delay('infinite');
        return HttpResponse.json({});
      }),
    );
    const worker = watched();
    await expect(downloadManifest(EVENT, { responseType: 'arraybuffer', stallMs: 50, startWorker: worker.start })).rejects.toThrow(/stalled: no data/);
    // Nothing reached a worker.
    expect(worker.terminate).not.toHaveBeenCalled();
  });

  it('a worker that cannot start fails the download, is ended, and the earlier manifest stays', async () => {
    await offlineStore.saveManifest(EVENT, manifestOf([ticket(1, 'OLD-1')]));
    server.use(http.get(manifestUrl, () => HttpResponse.json({ success: true, data: manifest })));
    const dead: ManifestWorkerPort = {
      onmessage: null,
      onerror: null,
      postMessage() {
        queueMicrotask(() => dead.onerror?.(new ErrorEvent('error', { message: 'Refused to create a worker' })));
      },
      terminate() {},
    };
    const worker = watched(dead);
    await expect(downloadManifest(EVENT, { responseType: 'arraybuffer', startWorker: worker.start })).rejects.toThrow(/worker failed: Refused/);
    expect(worker.terminate).toHaveBeenCalledTimes(1);
    expect((await offlineStore.scanOffline(EVENT, 'OLD-1')).kind).toBe('result');
  });
});
