// Start-up of the desktop Host against a bare window of the same web engine, alternating in one
// run. Each figure is wall-clock time from the moment the process was spawned to a paint the page
// itself recorded in its performance timeline (performance.timeOrigin + entry.startTime), so
// attaching DevTools to read it does not move it:
//   bare      the reference window's first contentful paint (its tiny page is one heading);
//   sign-in   a guest's sign-in heading painted (paint mark "sign-in");
//   home      a signed-in user's home tab painted with its data from the sandbox: both figure
//             cards drawn after their reads settled ("home-figures") and the first upcoming
//             event drawn ("home-event"), whichever comes later.
// After each paint and a settling second it reads the proportional set size (PSS) of the whole
// process tree from /proc/*/smaps_rollup and the processor time the tree has used so far.
//   node startup.mjs PAIRS
// Environment: ZENTIA_HOST_BIN, ZENTIA_BARE_BIN, ZENTIA_SANDBOX_BIN, ZENTIA_SANDBOX_PORT (the port
// the UI was built against), ZENTIA_SECRET_SERVICE (the private Secret Service script), and
// optionally ZENTIA_BASELINE_HOST_BIN: a second Host build measured in the same alternation.
// With ZENTIA_STARTUP_TRACE=1 it also takes each start apart: the Host's own stage lines (see
// host/src/StartupTrace.h) and the page's navigation, resource and paint timings, as medians of
// the time from the spawn.
import { execFileSync, spawn } from 'node:child_process';
import { createRequire } from 'node:module';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const { chromium } = createRequire(path.join(root, 'e2e/package.json'))('@playwright/test');

const pairs = Number(process.argv[2] ?? 9);
const need = (name) => process.env[name] || fail(`${name} is not set`);
const hostBin = need('ZENTIA_HOST_BIN');
const bareBin = need('ZENTIA_BARE_BIN');
const sandboxBin = need('ZENTIA_SANDBOX_BIN');
const sandboxPort = Number(need('ZENTIA_SANDBOX_PORT'));
const secretService = need('ZENTIA_SECRET_SERVICE');
const baselineBin = process.env.ZENTIA_BASELINE_HOST_BIN || null;
const DEMO = { email: 'demo@zentia.test', password: 'demo12345' };
const PAINT_LIMIT_MS = 40_000;
const SETTLE_MS = 1_000;
const CLOCK_TICKS = 100;
const tracing = Boolean(process.env.ZENTIA_STARTUP_TRACE);

function fail(message) {
  console.error(`bench startup: ${message}`);
  process.exit(1);
}

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'zentia-startup-'));
const cleanups = [];
const cleanUp = async () => {
  for (const c of cleanups.reverse()) await Promise.resolve(c()).catch((e) => console.error(`clean-up: ${e.message}`));
  cleanups.length = 0;
  fs.rmSync(scratch, { recursive: true, force: true });
};

const freePort = () =>
  new Promise((resolve) => {
    const s = net.createServer().listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
  });
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const exited = (proc) => (proc.exitCode !== null || proc.signalCode !== null ? Promise.resolve() : new Promise((r) => proc.once('exit', r)));

/** A Secret Service on a private bus, as each desktop session has one. */
function startSecretService(name) {
  const dir = path.join(scratch, name);
  const out = execFileSync('bash', [secretService, 'start', dir], { encoding: 'utf8' });
  cleanups.push(() => execFileSync('bash', [secretService, 'stop', dir], { stdio: 'ignore' }));
  const address = out.split('\n').find((l) => l.startsWith('DBUS_SESSION_BUS_ADDRESS='));
  if (!address) throw new Error(`the Secret Service printed no bus address:\n${out}`);
  return address.slice(address.indexOf('=') + 1);
}

async function startSandbox() {
  const url = `http://127.0.0.1:${sandboxPort}`;
  const config = `${url}/api/organizer/v1/mobile/config`;
  if (await fetch(config).then(() => true, () => false)) throw new Error(`something already answers on ${url}; the bench needs that port for its own sandbox`);
  const db = path.join(scratch, 'sandbox.db');
  const proc = spawn(sandboxBin, ['--address', '127.0.0.1', '--port', String(sandboxPort), '--db', db, '--seed', 'demo'], { stdio: ['ignore', 'pipe', 'pipe'] });
  let log = '';
  proc.stdout.on('data', (d) => (log += d));
  proc.stderr.on('data', (d) => (log += d));
  cleanups.push(async () => {
    proc.kill('SIGTERM');
    await exited(proc);
  });
  for (let i = 0; i < 200; i++) {
    if (proc.exitCode !== null) throw new Error(`the sandbox exited with ${proc.exitCode}:\n${log}`);
    if (await fetch(config).then(() => true, () => false)) return;
    await sleep(100);
  }
  throw new Error(`the sandbox did not answer on ${url}:\n${log}`);
}

function makeHome(name) {
  const home = path.join(scratch, name);
  fs.mkdirSync(path.join(home, 'run'), { recursive: true, mode: 0o700 });
  fs.chmodSync(path.join(home, 'run'), 0o700);
  return {
    home,
    env: {
      HOME: home,
      XDG_RUNTIME_DIR: path.join(home, 'run'),
      XDG_DATA_HOME: path.join(home, '.local/share'),
      XDG_CONFIG_HOME: path.join(home, '.config'),
      XDG_CACHE_HOME: path.join(home, '.cache'),
    },
  };
}

/** Starts a program with its DevTools port open; resolves once Playwright holds its page. */
async function launch(bin, env, portEnv) {
  const port = await freePort();
  const devtools = portEnv === 'ZENTIA_DEVTOOLS_PORT' ? { ZENTIA_DEVTOOLS_PORT: String(port) } : { QTWEBENGINE_REMOTE_DEBUGGING: `127.0.0.1:${port}` };
  const started = Date.now();
  const proc = spawn(bin, [], { env: { ...process.env, QTWEBENGINE_DISABLE_SANDBOX: '1', ...env, ...devtools }, stdio: ['ignore', 'ignore', 'pipe'] });
  let log = '';
  proc.stderr.on('data', (d) => (log += d));
  const stop = async () => {
    proc.kill('SIGTERM');
    const killer = setTimeout(() => proc.kill('SIGKILL'), 10_000);
    await exited(proc);
    clearTimeout(killer);
  };
  try {
    let browser;
    for (let i = 0; !browser; i++) {
      if (proc.exitCode !== null) throw new Error(`${path.basename(bin)} exited with ${proc.exitCode}:\n${log}`);
      if (Date.now() - started > PAINT_LIMIT_MS) throw new Error(`${path.basename(bin)} did not open its DevTools port:\n${log}`);
      try {
        const targets = await (await fetch(`http://127.0.0.1:${port}/json/list`)).json();
        if (targets.some((t) => t.type === 'page')) browser = await chromium.connectOverCDP(`http://127.0.0.1:${port}`, { noDefaults: true });
      } catch {}
      if (!browser) await sleep(50);
    }
    const page = browser.contexts()[0].pages()[0] ?? (await browser.contexts()[0].waitForEvent('page'));
    return { proc, started, page, log: () => log, stop: async () => (await browser.close().catch(() => {}), await stop()) };
  } catch (error) {
    await stop();
    throw error;
  }
}

/**
 * Resolves with the wall-clock time at which every named mark (a paint entry's name or an element
 * entry's identifier) was painted, the latest of them.
 */
async function paintedAt(page, scheme, marks) {
  const deadline = Date.now() + PAINT_LIMIT_MS;
  for (;;) {
    try {
      // The window's first document may still be about:blank; the marks belong to the app's.
      await page.waitForURL((u) => u.protocol === scheme, { timeout: Math.max(1, deadline - Date.now()) });
      return await page.evaluate(
        ({ marks, limit }) =>
          new Promise((resolve, reject) => {
            const seen = new Map();
            const observer = new PerformanceObserver((list) => take(list.getEntries()));
            const timer = setTimeout(() => reject(new Error(`paint marks seen: ${[...seen.keys()].join(', ') || 'none'}`)), limit);
            function take(entries) {
              for (const e of entries) {
                const id = e.entryType === 'element' ? e.identifier : e.name;
                if (marks.includes(id) && !seen.has(id)) seen.set(id, performance.timeOrigin + e.startTime);
              }
              if (marks.every((m) => seen.has(m))) {
                observer.disconnect();
                clearTimeout(timer);
                resolve(Math.max(...seen.values()));
              }
            }
            observer.observe({ type: 'paint', buffered: true });
            observer.observe({ type: 'element', buffered: true });
          }),
        { marks, limit: Math.max(1, deadline - Date.now()) },
      );
    } catch (error) {
      // A navigation replaced the document while the marks were being read: read the new one.
      if (Date.now() < deadline && /context was destroyed|navigat/i.test(String(error.message))) continue;
      throw error;
    }
  }
}

/** PSS (kB) and processor time (s) of the process and everything it started. */
function treeUsage(pid) {
  const parents = new Map();
  const stats = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parents.set(Number(entry), Number(fields[1]));
      stats.set(Number(entry), fields);
    } catch {}
  }
  const tree = [pid];
  for (let i = 0; i < tree.length; i++) for (const [child, parent] of parents) if (parent === tree[i]) tree.push(child);
  let pssKb = 0;
  let ticks = 0;
  for (const p of tree) {
    try {
      const m = /^Pss:\s+(\d+) kB/m.exec(fs.readFileSync(`/proc/${p}/smaps_rollup`, 'utf8'));
      pssKb += m ? Number(m[1]) : 0;
      const f = stats.get(p);
      // utime, stime, cutime, cstime: the last two hold children that already ended.
      if (f) ticks += Number(f[11]) + Number(f[12]) + Number(f[13]) + Number(f[14]);
    } catch {}
  }
  return { pssKb, cpuS: ticks / CLOCK_TICKS, processes: tree.length };
}

/** The page's own timeline up to now, as [stage, wall-clock ms] pairs. */
function pageTimeline(page) {
  return page.evaluate(() => {
    const o = performance.timeOrigin;
    const nav = performance.getEntriesByType('navigation')[0];
    const out = [['page: navigation start', o]];
    if (nav) out.push(['page: document answered', o + nav.responseEnd], ['page: DOM interactive', o + nav.domInteractive], ['page: DOM content loaded', o + nav.domContentLoadedEventEnd]);
    for (const r of performance.getEntriesByType('resource')) {
      const u = new URL(r.name);
      out.push([`page: loaded ${u.protocol.startsWith('http') ? 'service ' : ''}${u.pathname}`, o + r.responseEnd]);
    }
    for (const p of performance.getEntriesByType('paint')) out.push([`page: ${p.name}`, o + p.startTime]);
    return out;
  });
}

/** The Host's stage lines on standard error, first of each stage, as [stage, wall-clock ms]. */
function hostTimeline(log) {
  const seen = new Map();
  for (const m of log.matchAll(/^zentia-startup (\d+(?:\.\d+)?) (.+)$/gm)) if (!seen.has(`host: ${m[2]}`)) seen.set(`host: ${m[2]}`, Number(m[1]));
  return [...seen];
}

async function measure(kind) {
  const app = await launch(kind.bin, kind.env(), kind.portEnv);
  try {
    const at = await paintedAt(app.page, kind.scheme, kind.marks);
    const stages = tracing ? [...hostTimeline(app.log()), ...(await pageTimeline(app.page)), [`painted: ${kind.marks.join(' + ')}`, at]].map(([s, t]) => [s, t - app.started]) : [];
    await sleep(SETTLE_MS);
    return { ms: at - app.started, stages, ...treeUsage(app.proc.pid) };
  } catch (error) {
    throw new Error(`${kind.label}: ${error.message}\n${app.log().slice(-2000)}`);
  } finally {
    await app.stop();
  }
}

/** Signs the demo organizer in once, so every later start of this home is a signed-in one. */
async function signIn(bin, home) {
  const app = await launch(bin, home.env, 'ZENTIA_DEVTOOLS_PORT');
  try {
    const { page } = app;
    await page.getByRole('textbox', { name: 'Email' }).fill(DEMO.email, { timeout: PAINT_LIMIT_MS });
    await page.getByPlaceholder('Password').fill(DEMO.password);
    await page.getByRole('button', { name: 'Sign in' }).click();
    await page.getByTestId('dashboard-event').first().waitFor({ timeout: PAINT_LIMIT_MS });
    // Origin storage settles before an orderly quit; the credential store has the token already.
    await sleep(2_500);
  } catch (error) {
    throw new Error(`signing the demo organizer in failed: ${error.message}\n${app.log().slice(-2000)}`);
  } finally {
    await app.stop();
  }
}

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const loadAverage = () => fs.readFileSync('/proc/loadavg', 'utf8').split(' ').slice(0, 3).join(' ');

async function main() {
  if (!(pairs >= 1)) fail(`PAIRS must be a positive number, got ${process.argv[2]}`);
  await startSandbox();
  const guestBus = startSecretService('guest-secrets');
  let fresh = 0;
  const guestEnv = () => ({ ...makeHome(`guest-${fresh++}`).env, DBUS_SESSION_BUS_ADDRESS: guestBus });
  const hosts = [{ name: '', bin: hostBin }, ...(baselineBin ? [{ name: ' [baseline]', bin: baselineBin }] : [])];

  const kinds = [{ key: 'bare', label: 'bare window first paint', bin: bareBin, scheme: 'bare-app:', marks: ['first-contentful-paint'], portEnv: 'QTWEBENGINE_REMOTE_DEBUGGING', env: () => makeHome(`bare-${fresh++}`).env }];
  for (const h of hosts) {
    // Each build signs in on a home and a credential store of its own: the session one build
    // keeps must not make the other start signed in before it signed in itself.
    const user = makeHome(`user${h.name ? '-baseline' : ''}`);
    const userEnv = { ...user.env, DBUS_SESSION_BUS_ADDRESS: startSecretService(`user-secrets${h.name ? '-baseline' : ''}`) };
    await signIn(h.bin, { env: userEnv });
    kinds.push(
      { key: `sign-in${h.name}`, label: `sign-in painted, guest${h.name}`, bin: h.bin, scheme: 'zentia-app:', marks: ['sign-in'], portEnv: 'ZENTIA_DEVTOOLS_PORT', env: guestEnv },
      { key: `home${h.name}`, label: `home with data, signed in${h.name}`, bin: h.bin, scheme: 'zentia-app:', marks: ['home-figures', 'home-event'], portEnv: 'ZENTIA_DEVTOOLS_PORT', env: () => userEnv },
    );
  }

  const loadBefore = loadAverage();
  const results = new Map(kinds.map((k) => [k.key, []]));
  for (let i = 0; i < pairs; i++) {
    // Each round starts with another kind, so none always runs first after the machine idled.
    for (let j = 0; j < kinds.length; j++) {
      const kind = kinds[(i + j) % kinds.length];
      results.get(kind.key).push(await measure(kind));
    }
  }
  const loadAfter = loadAverage();

  const bare = results.get('bare');
  const bareMs = median(bare.map((r) => r.ms));
  const barePss = median(bare.map((r) => r.pssKb));
  console.log(`start-up, ${pairs} alternating round(s) of ${kinds.length} starts; load average ${loadBefore} before, ${loadAfter} after`);
  console.log('                                        median ms (min-max)      x bare   PSS MB  x bare   CPU s  processes');
  for (const k of kinds) {
    const rs = results.get(k.key);
    const ms = median(rs.map((r) => r.ms));
    const pss = median(rs.map((r) => r.pssKb));
    const range = `(${Math.min(...rs.map((r) => r.ms)).toFixed(0)}-${Math.max(...rs.map((r) => r.ms)).toFixed(0)})`;
    console.log(
      `${k.label.padEnd(40)}${ms.toFixed(0).padStart(6)} ${range.padEnd(14)}${(ms / bareMs).toFixed(2).padStart(10)}x ${(pss / 1024).toFixed(0).padStart(7)} ${(pss / barePss).toFixed(2).padStart(6)}x ${median(rs.map((r) => r.cpuS)).toFixed(2).padStart(7)} ${String(median(rs.map((r) => r.processes))).padStart(9)}`,
    );
  }
  console.log('goal: sign-in within 1.25x the bare window, home with data within 1.5x, memory within 1.2x');
  if (tracing) for (const k of kinds) printStages(k.label, results.get(k.key));
}

/** Median time from the spawn of every stage seen in at least half of the starts, in order. */
function printStages(label, runs) {
  const times = new Map();
  for (const r of runs) for (const [stage, ms] of r.stages) times.set(stage, [...(times.get(stage) ?? []), ms]);
  const rows = [...times].filter(([, ms]) => ms.length * 2 >= runs.length).map(([stage, ms]) => [stage, median(ms)]);
  rows.sort((a, b) => a[1] - b[1]);
  console.log(`\n${label}: stages, median ms from the spawn`);
  for (const [stage, ms] of rows) console.log(`${ms.toFixed(0).padStart(7)}  ${stage}`);
}

try {
  await main();
} catch (error) {
  console.error(`bench startup failed: ${error.message}`);
  process.exitCode = 1;
} finally {
  await cleanUp();
}
