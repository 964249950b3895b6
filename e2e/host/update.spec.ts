import { expect, test, type Browser, type Page } from '@playwright/test';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { signInToHost } from '../fixtures/hostSession';
import { e2eEnv } from '../support/env';
import { attachToHostWindow, exited, freePort, launchHostFrom, makeHostUser, type HostUser, type RunningHost } from '../support/host';
import { startSandbox, type RunningSandbox } from '../support/sandbox';

// Two versions of the app without two builds: the test build takes its running version from the
// bundle.json beside its executable (other builds ignore it), so version 1.0.0 and the package of
// 1.0.1 carry the same executable. The signing key pair is made for each run; the Host gets the
// public half through ZENTIA_UPDATE_PUBLIC_KEY (honoured by test builds only), and the update
// endpoint of a sandbox that offers the packages placed in its updates folder.

const APP_ID = 'app.zentia.cabinet';
const shot = (name: string) => path.join(e2eEnv.artifacts, `update-host-${name}.png`);
const signTool = () => path.join(path.dirname(e2eEnv.hostBin), 'update_sign');

let user: HostUser;
let updates: RunningSandbox;
let host: RunningHost | undefined;
let relaunched: { browser: Browser; page: Page; port: number } | undefined;
let work: string;

/** A bundle folder: the executable (without debug sections, to keep the package small) and bundle.json. */
function makeBundle(dir: string, version: string) {
  fs.mkdirSync(dir, { recursive: true });
  execFileSync('strip', ['--strip-debug', '-o', path.join(dir, 'zentia'), e2eEnv.hostBin]);
  fs.chmodSync(path.join(dir, 'zentia'), 0o755);
  fs.writeFileSync(path.join(dir, 'bundle.json'), JSON.stringify({ app_id: APP_ID, version }));
}

/** Packs version `version` into the updates folder and signs it; answers the package's path. */
function publishPackage(updatesDir: string, secretKey: string, version: string): string {
  const stage = path.join(work, `stage-${version}`);
  makeBundle(path.join(stage, 'zentia'), version);
  const pkg = path.join(updatesDir, `zentia-${version}-linux-x86_64.tar.gz`);
  execFileSync('tar', ['-C', stage, '-czf', pkg, 'zentia']);
  fs.writeFileSync(`${pkg}.sig`, execFileSync(signTool(), ['sign', secretKey, pkg], { encoding: 'utf8' }));
  fs.writeFileSync(`${pkg}.notes`, 'Faster check-in at the door.\nFixes for offline sync.');
  return pkg;
}

/** Everything the dialog shows while it is up, as the page renders it, through its console. */
async function recordDialogTexts(page: Page): Promise<string[]> {
  const seen: string[] = [];
  page.on('console', (m) => {
    if (m.text().startsWith('update-dialog:')) seen.push(m.text().slice('update-dialog:'.length));
  });
  await page.evaluate(() => {
    const report = () => {
      const dialog = document.querySelector('[data-testid="desktop-update-dialog"]');
      if (dialog) console.log(`update-dialog:${dialog.textContent ?? ''}`);
    };
    new MutationObserver(report).observe(document.body, { subtree: true, childList: true, characterData: true });
  });
  return seen;
}

const hostVersion = (page: Page) =>
  page.evaluate(() => (window as unknown as { __ZENTIA_BRIDGE__: { invoke(c: string): Promise<string> } }).__ZENTIA_BRIDGE__.invoke('app.version'));

async function setUp() {
  user = makeHostUser();
  work = path.join(user.home, 'work');
  const updatesDir = path.join(work, 'updates');
  fs.mkdirSync(updatesDir, { recursive: true });
  const secretKey = path.join(work, 'update.key');
  const publicKey = execFileSync(signTool(), ['keygen', secretKey, path.join(work, 'update.pub')], { encoding: 'utf8' }).trim();
  updates = await startSandbox({ port: await freePort(), seed: 'none', updatesDir });
  const installed = path.join(user.home, 'apps', 'zentia');
  makeBundle(installed, '1.0.0');
  const env = {
    ZENTIA_UPDATE_ENDPOINT: `${updates.url}/api/organizer/v1/mobile/desktop/update/{{target}}/{{arch}}/{{current_version}}`,
    ZENTIA_UPDATE_PUBLIC_KEY: publicKey,
  };
  return { updatesDir, secretKey, installed, env };
}

const bundleVersion = (dir: string) => (JSON.parse(fs.readFileSync(path.join(dir, 'bundle.json'), 'utf8')) as { version: string }).version;

test.afterEach(async () => {
  if (relaunched) {
    // The relaunched app is not a child of this test: ask it to quit and wait for its port to close.
    await relaunched.page
      .evaluate(() => (window as unknown as { __ZENTIA_BRIDGE__: { invoke(c: string, a: unknown): Promise<void> } }).__ZENTIA_BRIDGE__.invoke('process.exit', { code: 0 }))
      .catch(() => undefined);
    await relaunched.browser.close().catch(() => undefined);
    const port = relaunched.port;
    await expect
      .poll(() => fetch(`http://127.0.0.1:${port}/json/version`).then(() => 'open', () => 'closed'), { timeout: 15_000 })
      .toBe('closed');
    relaunched = undefined;
  }
  if (host) await host.quit();
  host = undefined;
  await updates?.stop();
  user?.remove();
});

test('1.0.0 finds the signed 1.0.1, downloads it with progress, installs, relaunches and reports 1.0.1', async () => {
  const { updatesDir, secretKey, installed, env } = await setUp();
  publishPackage(updatesDir, secretKey, '1.0.1');

  host = await launchHostFrom(path.join(installed, 'zentia'), user, [], env);
  const { page } = host;
  await expect(page.getByRole('heading', { name: 'Update available 1.0.1' })).toBeVisible({ timeout: 20_000 });
  await expect(page.getByText('Faster check-in at the door.')).toBeVisible();
  expect(await hostVersion(page)).toBe('1.0.0');
  await page.screenshot({ path: shot('offer') });

  const texts = await recordDialogTexts(page);
  await page.getByRole('button', { name: 'Update now' }).click();

  // The old process hands over to the new version and leaves once its window is up.
  expect(await exited(host.proc)).toBe(0);
  const percents = texts.map((t) => /Downloading… (\d+)%/.exec(t)?.[1]).filter((p): p is string => !!p).map(Number);
  expect(percents.length, `dialog texts: ${texts.join(' | ')}`).toBeGreaterThan(0);
  expect(percents.at(-1)).toBe(100);
  expect([...percents].sort((a, b) => a - b)).toEqual(percents);

  expect(bundleVersion(installed)).toBe('1.0.1');
  expect(fs.existsSync(`${installed}.previous`)).toBe(false);
  expect(fs.readdirSync(path.dirname(installed))).toEqual(['zentia']);

  const attached = await attachToHostWindow(host.devToolsPort!);
  relaunched = { ...attached, port: host.devToolsPort! };
  host = undefined;
  const next = relaunched.page;
  expect(await hostVersion(next)).toBe('1.0.1');
  const heartbeat = next.waitForRequest((r) => r.url().endsWith('/mobile/desktop/heartbeat') && r.method() === 'POST');
  await signInToHost(next);
  expect((await heartbeat).postDataJSON()).toMatchObject({ version: '1.0.1', target: 'linux', install_id: expect.any(String) });
  // The running version offers nothing newer: no dialog.
  await expect(next.getByTestId('desktop-update-dialog')).toHaveCount(0);
  await next.screenshot({ path: shot('after-relaunch') });
});

test('a tampered package is refused: the dialog says so and 1.0.0 stays installed and running', async () => {
  const { updatesDir, secretKey, installed, env } = await setUp();
  const pkg = publishPackage(updatesDir, secretKey, '1.0.1');
  const bytes = fs.readFileSync(pkg);
  bytes[Math.floor(bytes.length / 2)] ^= 0xff;
  fs.writeFileSync(pkg, bytes);

  host = await launchHostFrom(path.join(installed, 'zentia'), user, [], env);
  const { page } = host;
  await page.getByRole('button', { name: 'Update now' }).click({ timeout: 20_000 });
  await expect(page.getByRole('alert')).toHaveText('Failed to update. Please try again later.', { timeout: 30_000 });
  await expect(page.getByRole('button', { name: 'Retry' })).toBeEnabled();
  await page.screenshot({ path: shot('tampered-refused') });

  expect(host.proc.exitCode).toBeNull();
  expect(await hostVersion(page)).toBe('1.0.0');
  expect(bundleVersion(installed)).toBe('1.0.0');
  expect(fs.readdirSync(path.dirname(installed))).toEqual(['zentia']);
  expect(host.output()).toContain("the package's signature does not match it");

  await page.getByRole('button', { name: 'Later' }).click();
  await expect(page.getByTestId('desktop-update-dialog')).toHaveCount(0);
  await expect(page.getByRole('heading', { name: 'Sign in to Zentia' })).toBeVisible();
});
