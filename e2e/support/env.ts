import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
export const ROOT = path.resolve(here, '../..');
const flavor = process.env.ZENTIA_FLAVOR ?? 'test';
const build = path.join(ROOT, 'build');

/** Paths and ports the journeys share; scripts/suites set them, the defaults fit a local run. */
export const e2eEnv = {
  sandboxBin: process.env.ZENTIA_SANDBOX_BIN ?? path.join(build, 'sandbox', 'zentia-sandbox'),
  sandboxPort: Number(process.env.ZENTIA_SANDBOX_PORT ?? 47811),
  assetsDir: process.env.ZENTIA_ASSETS_DIR ?? path.join(build, flavor, 'assets'),
  hostBin: process.env.ZENTIA_HOST_BIN ?? path.join(build, flavor, 'host', 'zentia'),
  artifacts: process.env.ZENTIA_ARTIFACTS ?? path.join(build, flavor, 'artifacts'),
};

export const sandboxUrl = () => `http://127.0.0.1:${e2eEnv.sandboxPort}`;

/**
 * Headers for the journeys' own calls to the sandbox. The sandbox lets an idle connection go
 * after two seconds; a call sent on a pooled connection at that moment fails with "socket
 * hang up". One connection per call leaves nothing pooled to race with.
 */
export const ONE_SHOT = { Connection: 'close' } as const;
