// Vite settings that bundle bench/offline-checkin.page.ts into one classic script for the
// Host's page; plain data so that nothing has to be resolved from bench/. The worker is
// inlined as in the app's build. The start texts are the app's build-time module.
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { startTexts } from '../ui/tooling/startTexts.ts';

const here = path.dirname(fileURLToPath(import.meta.url));
const ui = path.join(here, '..', 'ui');

export default {
  root: ui,
  configFile: false,
  publicDir: false,
  logLevel: 'warn',
  plugins: [startTexts(ui)],
  define: {
    // Library builds leave this to the consumer; the page has no `process`.
    'process.env.NODE_ENV': JSON.stringify('production'),
    __ZENTIA_ENV__: JSON.stringify({
      flavor: 'test',
      // Set by the page script at run time, once the sandbox's port is known.
      apiBaseUrl: 'http://127.0.0.1:1/api/organizer/v1',
      appVersion: 'bench',
      googleWebClientId: null,
      appleServicesId: null,
      appleScriptIntegrity: null,
      appleRedirectUri: null,
      desktopAuthUrl: null,
      demoSignIn: null,
    }),
  },
  build: {
    outDir: process.env.ZENTIA_BENCH_OUT ?? path.join(ui, '..', 'build', 'bench', 'offline-checkin'),
    emptyOutDir: true,
    target: 'chrome102',
    minify: false,
    lib: { entry: path.join(here, 'offline-checkin.page.ts'), formats: ['iife'], name: 'zentiaBenchPage', fileName: () => 'page.js' },
  },
};
