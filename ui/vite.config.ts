import { readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { tanstackRouter } from '@tanstack/router-plugin/vite';
import react from '@vitejs/plugin-react';
import { defineConfig } from 'vitest/config';
import type { Plugin } from 'vite';
import { resolveBuildEnv } from './tooling/buildEnv.ts';
import { contentSecurityPolicy, contentSecurityPolicyMeta, withoutRuntimeStyles } from './tooling/contentSecurityPolicy.ts';
import { routerOptions } from './tooling/routerOptions.mjs';
import { startTexts } from './tooling/startTexts.ts';

const here = path.dirname(fileURLToPath(import.meta.url));
const pkg = JSON.parse(readFileSync(path.join(here, 'package.json'), 'utf8')) as { version?: string };
const isVitest = Boolean(process.env.VITEST);
// Tests always see the test flavour's values, whatever the shell exported.
const buildEnv = resolveBuildEnv(isVitest ? { ZENTIA_FLAVOR: 'test' } : process.env, pkg.version);

// Built pages only: the dev server's hot reload runs inline scripts the policy would stop.
const securityPolicy: Plugin = {
  name: 'zentia-content-security-policy',
  apply: 'build',
  transformIndexHtml: {
    order: 'pre',
    handler: (html) => html.replace(/<head>/, `<head>\n    ${contentSecurityPolicyMeta(contentSecurityPolicy(buildEnv))}`),
  },
  transform: (code, id) => withoutRuntimeStyles(id, code),
};

export default defineConfig({
  root: here,
  // The Host serves the page from its own scheme origin; every asset path must be absolute.
  base: '/',
  define: {
    __ZENTIA_ENV__: JSON.stringify(buildEnv),
  },
  plugins: [
    // The route plugin only generates the tree and splits route code; tests import routes directly.
    ...(isVitest
      ? []
      : [
          tanstackRouter(routerOptions),
        ]),
    react(),
    startTexts(here),
    securityPolicy,
  ],
  build: {
    outDir: process.env.ZENTIA_UI_OUT ?? path.join(here, 'dist'),
    emptyOutDir: true,
    target: 'chrome102',
    cssTarget: 'chrome102',
    // On the Host's scheme fetch() of the app's own files fails; preload links and their
    // polyfill would go through it, so dynamic chunks are loaded by import() alone.
    modulePreload: false,
    cssCodeSplit: false,
    sourcemap: false,
    reportCompressedSize: false,
    chunkSizeWarningLimit: 350,
    rolldownOptions: {
      output: {
        // Route chunks take their names from folders such as "(tabs)"; keep file names plain.
        chunkFileNames: (chunk) => `assets/${chunk.name.replace(/[^A-Za-z0-9_-]+/g, '') || 'chunk'}-[hash].js`,
      },
    },
  },
  test: {
    environment: 'jsdom',
    // Same origin as the test flavour's API, so jsdom's XHR needs no CORS preflight.
    environmentOptions: { jsdom: { url: 'http://127.0.0.1:47810/' } },
    include: ['**/*.test.{ts,tsx}'],
    exclude: ['node_modules/**', 'dist/**'],
    setupFiles: ['./tooling/testSetup.ts'],
    restoreMocks: true,
  },
});
