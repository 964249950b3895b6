import fs from 'node:fs';
import { e2eEnv } from './env';
import { startSandbox } from './sandbox';
import { serveStatic } from './static-server';

/** The support journey waits this long for the canned first reply to a new ticket. */
export const SUPPORT_REPLY_DELAY_SECONDS = 2;

/**
 * Starts what every journey shares: the sandbox with demo data on the port the UI was
 * built against, and (for browser journeys) the built UI on ZENTIA_UI_PORT.
 */
export default async function globalSetup() {
  const stops: Array<() => Promise<void>> = [];
  if (fs.existsSync(e2eEnv.sandboxBin)) {
    const sandbox = await startSandbox({ port: e2eEnv.sandboxPort, supportReplyDelay: SUPPORT_REPLY_DELAY_SECONDS });
    stops.push(sandbox.stop);
  }
  if (fs.existsSync(e2eEnv.assetsDir)) {
    const server = await serveStatic(e2eEnv.assetsDir, Number(process.env.ZENTIA_UI_PORT ?? 47812));
    stops.push(() => new Promise((r) => server.close(() => r())));
  }
  return async () => {
    for (const stop of stops.reverse()) await stop();
  };
}
