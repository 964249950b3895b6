// Runner of bench/offline-checkin: starts the desktop Host with its DevTools port open, loads
// the bench page script into the app's own page and prints what it measured there.
//   node offline-checkin.host.mjs   (settings come from the ZENTIA_BENCH_* variables the shell script sets)
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import { createRequire } from 'node:module';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';

const env = process.env;
const ROOT = env.ROOT;
const { chromium } = createRequire(path.join(ROOT, 'e2e', 'package.json'))('@playwright/test');
const plan = {
  tickets: Number(env.ZENTIA_BENCH_TICKETS),
  queued: Number(env.ZENTIA_BENCH_QUEUED),
  confirmed: Number(env.ZENTIA_BENCH_CONFIRMED),
  free: 2 * Number(env.ZENTIA_BENCH_SCANS),
};
const samples = Number(env.ZENTIA_BENCH_SCANS);
const sandbox = env.ZENTIA_BENCH_SANDBOX;
const api = `${sandbox}/api/organizer/v1`;

const line = (label, value) => console.log(`${label.padEnd(52)} ${value}`);
function stats(values) {
  if (values.length === 0) return 'no samples';
  const sorted = [...values].sort((a, b) => a - b);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  return `p50 ${at(0.5).toFixed(2)} ms, p95 ${at(0.95).toFixed(2)} ms, max ${sorted[sorted.length - 1].toFixed(2)} ms (${values.length})`;
}

function request(method, pathname, { body, token } = {}) {
  return new Promise((resolve, reject) => {
    const data = body === undefined ? undefined : JSON.stringify(body);
    const headers = { Accept: 'application/json' };
    if (data !== undefined) Object.assign(headers, { 'Content-Type': 'application/json', 'Content-Length': Buffer.byteLength(data) });
    if (token) headers.Authorization = `Bearer ${token}`;
    const req = http.request(`${api}${pathname}`, { method, headers }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => {
        const text = Buffer.concat(chunks).toString('utf8');
        if (res.statusCode !== 200) reject(new Error(`${method} ${pathname}: ${res.statusCode} ${text.slice(0, 200)}`));
        else resolve(JSON.parse(text));
      });
    });
    req.on('error', reject);
    if (data !== undefined) req.write(data);
    req.end();
  });
}

function freePort() {
  return new Promise((resolve, reject) => {
    const s = net.createServer();
    s.once('error', reject);
    s.listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
  });
}

async function launchHost() {
  const home = fs.mkdtempSync(path.join(os.tmpdir(), 'zentia-bench-'));
  const runtime = path.join(home, 'run');
  fs.mkdirSync(runtime, { mode: 0o700 });
  const port = await freePort();
  const proc = spawn(env.ZENTIA_HOST_BIN, [], {
    env: {
      ...process.env,
      HOME: home,
      XDG_RUNTIME_DIR: runtime,
      XDG_DATA_HOME: path.join(home, '.local/share'),
      XDG_CONFIG_HOME: path.join(home, '.config'),
      XDG_CACHE_HOME: path.join(home, '.cache'),
      QTWEBENGINE_DISABLE_SANDBOX: '1',
      ZENTIA_DEVTOOLS_PORT: String(port),
    },
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let log = '';
  proc.stdout.on('data', (d) => (log += d));
  proc.stderr.on('data', (d) => (log += d));
  const endpoint = `http://127.0.0.1:${port}`;
  const deadline = Date.now() + 30_000;
  let browser;
  while (!browser) {
    if (proc.exitCode !== null) throw new Error(`the Host exited with ${proc.exitCode}:\n${log}`);
    if (Date.now() > deadline) throw new Error(`the Host's DevTools port did not open:\n${log}`);
    try {
      const targets = await (await fetch(`${endpoint}/json/list`)).json();
      if (targets.some((t) => t.type === 'page')) browser = await chromium.connectOverCDP(endpoint, { noDefaults: true });
    } catch {
      /* not up yet */
    }
    if (!browser) await new Promise((r) => setTimeout(r, 150));
  }
  const context = browser.contexts()[0];
  const page = context.pages()[0] ?? (await context.waitForEvent('page'));
  await page.waitForLoadState('domcontentloaded');
  const quit = async () => {
    await browser.close().catch(() => undefined);
    if (proc.exitCode === null) {
      const exited = new Promise((r) => proc.once('exit', r));
      proc.kill('SIGTERM');
      await exited;
    }
    fs.rmSync(home, { recursive: true, force: true });
  };
  return { page, quit, log: () => log };
}

// Without a sandbox (ZENTIA_BENCH_SCANS_ONLY) only the scans are measured.
let token = null;
let large = null;
if (sandbox) {
  const login = await request('POST', '/auth/login', { body: { email: 'demo@zentia.test', password: 'demo12345' } });
  token = login.data.access_token;
  large = (await request('GET', '/events?search=Summer+Sound', { token })).data[0];
  if (!large) throw new Error('the sandbox has no large demo event');
}

const host = await launchHost();
let failed = false;
try {
  const { page } = host;
  const version = await page.evaluate(() => navigator.userAgent.match(/Chrome\/[\d.]+/)?.[0] ?? navigator.userAgent);
  line('engine', `${version}, page ${page.url()}`);
  // The bench's sandbox listens on a port of its own, which the page's security policy does not
  // name; the policy is lifted for this page (as DevTools can) so the figures are the store's.
  const devtools = await page.context().newCDPSession(page);
  await devtools.send('Page.setBypassCSP', { enabled: true });
  await page.reload({ waitUntil: 'domcontentloaded' });
  // Evaluated rather than added as a <script>, which the policy would refuse were it in force.
  await page.evaluate(`${fs.readFileSync(env.ZENTIA_BENCH_PAGE, 'utf8')}\n;undefined`);

  const filled = await page.evaluate((p) => window.zentiaBench.fill(p), plan);
  if (filled.sealMs !== undefined) line(`seal ${plan.tickets} tickets alone (no writes)`, `${filled.sealMs.toFixed(0)} ms`);
  line(`store a ${plan.tickets}-ticket manifest (strict switch)`, `${filled.saveMs.toFixed(0)} ms`);
  line(`fill ${plan.queued} queued + ${plan.confirmed} confirmed`, `${filled.fillMs.toFixed(0)} ms${filled.overlap ? ` (${filled.overlap} tickets in both)` : ''}`);

  const settleMs = Number(env.ZENTIA_BENCH_SETTLE_MS ?? 5000);
  const scanned = await page.evaluate(([p, n, q, c, w]) => window.zentiaBench.scans(p, n, q, c, w), [plan, samples, filled.queuedSample, filled.confirmedSample, settleMs]);
  line('local check + append, admitted (strict durability)', stats(scanned.samples.admitStrict));
  line('local check + append, admitted (relaxed durability)', stats(scanned.samples.admitRelaxed));
  line('local check, queued here (already used)', stats(scanned.samples.usedQueued));
  line('local check, confirmed by the service (already used)', stats(scanned.samples.usedConfirmed));
  line('local check, unknown code (miss)', stats(scanned.samples.miss));
  line('engine floor: a one-row write (strict)', stats(scanned.samples.floorStrict));
  line('engine floor: a one-row write (relaxed)', stats(scanned.samples.floorRelaxed));
  line('outcomes', JSON.stringify(scanned.outcomes));
  line(`count of ${scanned.pending} queued (status bar)`, `${scanned.countMs.toFixed(2)} ms`);
  line('take a 500-record upload chunk', `${scanned.beginUploadMs.toFixed(2)} ms`);

  if (large) {
    const down = await page.evaluate(([base, t, e, used]) => window.zentiaBench.download(base, t, e, used), [api, token, large.uuid, filled.confirmedSample]);
    if (down.error) {
      failed = true;
      console.error(`manifest download failed: ${down.error}`);
    }
    line(`manifest download + store (${down.tickets} tickets, worker)`, `${down.totalMs.toFixed(0)} ms, ${(down.bytes / 1_048_576).toFixed(1)} MiB read`);
    if (down.fetchedMs !== null) line('  of which the request until storing began', `${down.fetchedMs.toFixed(0)} ms`);
    // Pages built from older trees report bare lengths.
    const tasks = down.longTasks.map((t) => (typeof t === 'number' ? { ms: t, at: null } : t));
    const longest = tasks.reduce((a, b) => (b.ms > a.ms ? b : a), { ms: 0, at: null });
    const when = longest.at === null ? '' : `, at +${longest.at.toFixed(0)} ms`;
    line('longest main-thread task during the download', tasks.length ? `${longest.ms.toFixed(0)} ms (${tasks.length} tasks over 50 ms${when})` : 'none over 50 ms');
    if (tasks.length > 1 && longest.at !== null) line('  all of them (ms at +ms)', tasks.map((t) => `${t.ms.toFixed(0)}@${t.at.toFixed(0)}`).join(' '));
    line('door scans while the download ran', stats(down.during));
  } else {
    line('manifest download + store', 'left out (no sandbox)');
  }
} catch (error) {
  failed = true;
  console.error(error);
  console.error(host.log().slice(-3000));
} finally {
  await host.quit();
}
process.exit(failed ? 1 : 0);
