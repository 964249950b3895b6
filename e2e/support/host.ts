import { chromium, type Browser, type Page } from '@playwright/test';
import { execFileSync, spawn, type ChildProcess } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { e2eEnv, ROOT } from './env';

/** An isolated user for the desktop app: its own home, data folders, runtime folder and keyring. */
export interface HostUser {
  home: string;
  env: NodeJS.ProcessEnv;
  socketPath: string;
  /** Where the user's credential store keeps its (encrypted) keyring files. */
  keyringDir: string;
  remove: () => void;
}

const SECRET_SERVICE = path.join(ROOT, 'scripts', 'lib', 'private-secret-service.sh');

/**
 * Each user gets a Secret Service of their own on a private session bus, as a desktop session
 * would give them: the Host keeps the session token there, and no two journeys share one.
 */
function startSecretService(dir: string): { env: Record<string, string>; stop: () => void } {
  const out = execFileSync('bash', [SECRET_SERVICE, 'start', dir], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] });
  const env = Object.fromEntries(
    out
      .split('\n')
      .filter((line) => line.includes('='))
      .map((line) => [line.slice(0, line.indexOf('=')), line.slice(line.indexOf('=') + 1)]),
  );
  const stop = () => {
    process.removeListener('exit', stop);
    execFileSync('bash', [SECRET_SERVICE, 'stop', dir], { stdio: 'ignore' });
  };
  // A journey whose clean-up fails before remove() must not leave the bus and keyring running.
  process.once('exit', stop);
  return { env, stop };
}

export function makeHostUser(): HostUser {
  const home = fs.mkdtempSync(path.join(os.tmpdir(), 'zentia-user-'));
  const runtime = path.join(home, 'run');
  fs.mkdirSync(runtime, { mode: 0o700 });
  const secrets = startSecretService(path.join(home, 'secret-service'));
  const env: NodeJS.ProcessEnv = {
    ...process.env,
    HOME: home,
    XDG_RUNTIME_DIR: runtime,
    XDG_DATA_HOME: path.join(home, '.local/share'),
    XDG_CONFIG_HOME: path.join(home, '.config'),
    XDG_CACHE_HOME: path.join(home, '.cache'),
    XDG_DOWNLOAD_DIR: path.join(home, 'Downloads'),
    QTWEBENGINE_DISABLE_SANDBOX: '1',
    DBUS_SESSION_BUS_ADDRESS: secrets.env.DBUS_SESSION_BUS_ADDRESS,
  };
  return {
    home,
    env,
    socketPath: path.join(runtime, 'app_zentia_cabinet.sock'),
    keyringDir: secrets.env.ZENTIA_TEST_KEYRING_DIR ?? '',
    remove: () => {
      secrets.stop();
      fs.rmSync(home, { recursive: true, force: true });
    },
  };
}

export function freePort(): Promise<number> {
  return new Promise((resolve, reject) => {
    const s = net.createServer();
    s.once('error', reject);
    s.listen(0, '127.0.0.1', () => {
      const { port } = s.address() as net.AddressInfo;
      s.close(() => resolve(port));
    });
  });
}

export interface RunningHost {
  proc: ChildProcess;
  browser: Browser;
  page: Page;
  output: () => string;
  /** Orderly quit (SIGTERM), as the desktop does at log-out; resolves with the exit code. */
  quit: () => Promise<number | null>;
  /** Hard kill, as a crash would. */
  kill: () => Promise<void>;
  /** The DevTools port this Host was given; a process it starts in its place inherits it. */
  devToolsPort?: number;
}

export function exited(proc: ChildProcess): Promise<number | null> {
  if (proc.exitCode !== null || proc.signalCode !== null) return Promise.resolve(proc.exitCode);
  return new Promise((r) => proc.once('exit', (code) => r(code)));
}

/** Runs the Host with args; resolves with its exit code (for launches that should leave at once). */
export async function runHostToExit(user: HostUser, args: string[], limitMs = 15_000): Promise<number | null> {
  const proc = spawn(e2eEnv.hostBin, args, { env: user.env, stdio: 'ignore' });
  const timer = setTimeout(() => proc.kill('SIGKILL'), limitMs);
  const code = await exited(proc);
  clearTimeout(timer);
  return code;
}

/** Starts the real Host with the DevTools port open and connects Playwright to its window. */
export async function launchHost(user: HostUser, args: string[] = [], env: NodeJS.ProcessEnv = {}): Promise<RunningHost> {
  return launchHostFrom(e2eEnv.hostBin, user, args, env);
}

/** As launchHost, with the executable at `bin` (a copy installed somewhere else, say). */
export async function launchHostFrom(
  bin: string,
  user: HostUser,
  args: string[] = [],
  env: NodeJS.ProcessEnv = {},
): Promise<RunningHost> {
  const port = await freePort();
  const proc = spawn(bin, args, {
    env: { ...user.env, ...env, ZENTIA_DEVTOOLS_PORT: String(port) },
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let log = '';
  proc.stdout?.on('data', (d) => (log += d));
  proc.stderr?.on('data', (d) => (log += d));

  const endpoint = `http://127.0.0.1:${port}`;
  const deadline = Date.now() + 30_000;
  let browser: Browser | undefined;
  while (!browser) {
    if (proc.exitCode !== null) throw new Error(`host exited with ${proc.exitCode}:\n${log}`);
    if (Date.now() > deadline) throw new Error(`host DevTools port did not open:\n${log}`);
    try {
      const res = await fetch(`${endpoint}/json/list`);
      const targets = (await res.json()) as Array<{ type: string }>;
      if (targets.some((t) => t.type === 'page')) browser = await chromium.connectOverCDP(endpoint, { noDefaults: true } as never);
    } catch {
      /* not up yet */
    }
    if (!browser) await new Promise((r) => setTimeout(r, 150));
  }
  const context = browser.contexts()[0];
  const page = context.pages()[0] ?? (await context.waitForEvent('page'));
  await page.waitForLoadState('domcontentloaded');

  return {
    proc,
    browser,
    page,
    devToolsPort: port,
    output: () => log,
    quit: async () => {
      await browser!.close().catch(() => undefined);
      proc.kill('SIGTERM');
      return exited(proc);
    },
    kill: async () => {
      await browser!.close().catch(() => undefined);
      proc.kill('SIGKILL');
      await exited(proc);
    },
  };
}

/**
 * Connects to the window of a Host already running with its DevTools port at `port` (one that
 * another Host process started, which the journey did not spawn itself).
 */
export async function attachToHostWindow(port: number, limitMs = 30_000): Promise<{ browser: Browser; page: Page }> {
  const endpoint = `http://127.0.0.1:${port}`;
  const deadline = Date.now() + limitMs;
  for (;;) {
    try {
      const res = await fetch(`${endpoint}/json/list`);
      const targets = (await res.json()) as Array<{ type: string }>;
      if (targets.some((t) => t.type === 'page')) {
        const browser = await chromium.connectOverCDP(endpoint, { noDefaults: true } as never);
        const context = browser.contexts()[0]!;
        const page = context.pages()[0] ?? (await context.waitForEvent('page'));
        await page.waitForLoadState('domcontentloaded');
        return { browser, page };
      }
    } catch {
      /* not up yet */
    }
    if (Date.now() > deadline) throw new Error(`no Host window on DevTools port ${port} within ${limitMs} ms`);
    await new Promise((r) => setTimeout(r, 150));
  }
}
