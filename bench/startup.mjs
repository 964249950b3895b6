// Measures process start to first contentful paint of the Host's window, as wall-clock time:
// the page's own paint timestamp (performance.timeOrigin + entry.startTime) minus the moment
// the process was spawned, so attaching DevTools does not distort the figure.
import { spawn } from 'node:child_process';
import { createRequire } from 'node:module';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const { chromium } = createRequire(path.join(root, 'e2e/package.json'))('@playwright/test');
const runs = Number(process.argv[2] ?? 7);
const hostBin = process.env.ZENTIA_HOST_BIN;

const freePort = () =>
  new Promise((resolve) => {
    const s = net.createServer().listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
  });

async function once() {
  const home = fs.mkdtempSync(path.join(os.tmpdir(), 'zentia-bench-'));
  fs.mkdirSync(path.join(home, 'run'), { mode: 0o700 });
  const port = await freePort();
  const env = { ...process.env, HOME: home, XDG_RUNTIME_DIR: path.join(home, 'run'), ZENTIA_DEVTOOLS_PORT: String(port) };
  const started = Date.now();
  const proc = spawn(hostBin, [], { env, stdio: 'ignore' });
  try {
    let browser;
    for (let i = 0; i < 300 && !browser; i++) {
      try {
        const targets = await (await fetch(`http://127.0.0.1:${port}/json/list`)).json();
        if (targets.some((t) => t.type === 'page')) browser = await chromium.connectOverCDP(`http://127.0.0.1:${port}`, { noDefaults: true });
      } catch {}
      if (!browser) await new Promise((r) => setTimeout(r, 50));
    }
    if (!browser) throw new Error('the Host did not open its DevTools port');
    const page = browser.contexts()[0].pages()[0];
    const painted = await page.evaluate(
      () =>
        new Promise((resolve) => {
          const find = () => performance.getEntriesByName('first-contentful-paint')[0];
          const done = (e) => resolve(performance.timeOrigin + e.startTime);
          if (find()) return done(find());
          new PerformanceObserver((list, obs) => {
            const e = list.getEntriesByName('first-contentful-paint')[0];
            if (e) { obs.disconnect(); done(e); }
          }).observe({ type: 'paint', buffered: true });
        }),
    );
    await browser.close().catch(() => {});
    return painted - started;
  } finally {
    proc.kill('SIGTERM');
    await new Promise((r) => (proc.exitCode !== null ? r() : proc.once('exit', r)));
    fs.rmSync(home, { recursive: true, force: true });
  }
}

const times = [];
for (let i = 0; i < runs; i++) times.push(await once());
times.sort((a, b) => a - b);
const median = times[Math.floor(times.length / 2)];
console.log(`start-up to first paint: median ${median.toFixed(0)} ms over ${runs} runs (min ${times[0].toFixed(0)}, max ${times.at(-1).toFixed(0)})`);
