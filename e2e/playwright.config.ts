import { defineConfig } from '@playwright/test';

// Two families of journeys:
//  - browser: the built UI served from 127.0.0.1 in Debian's Chromium, against the sandbox;
//  - host: the real desktop Host under Xvfb, driven over its DevTools port.
// scripts/suites/*-e2e.sh sets the ZENTIA_* variables; see support/env.ts.
export default defineConfig({
  testDir: '.',
  testMatch: ['browser/**/*.spec.ts', 'host/**/*.spec.ts'],
  timeout: 60_000,
  expect: { timeout: 10_000 },
  fullyParallel: false,
  workers: 1,
  retries: 0,
  outputDir: process.env.ZENTIA_E2E_OUT ?? 'test-results',
  reporter: [['list'], ['json', { outputFile: process.env.ZENTIA_E2E_JSON ?? 'test-results/report.json' }]],
  globalSetup: './support/global-setup.ts',
  projects: [
    {
      name: 'browser',
      testMatch: 'browser/**/*.spec.ts',
      use: {
        browserName: 'chromium',
        baseURL: `http://127.0.0.1:${process.env.ZENTIA_UI_PORT ?? 47812}`,
        viewport: { width: 1280, height: 840 },
        screenshot: 'only-on-failure',
        launchOptions: {
          executablePath: process.env.ZENTIA_CHROMIUM ?? '/usr/bin/chromium',
          args: [
            '--no-sandbox',
            '--disable-gpu',
            '--disable-quic',
            '--no-first-run',
            '--disable-background-networking',
            '--disable-component-update',
            '--disable-sync',
          ],
        },
      },
    },
    {
      name: 'host',
      testMatch: 'host/**/*.spec.ts',
      timeout: 120_000,
    },
  ],
});
