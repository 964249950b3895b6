import { spawn, type ChildProcess } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { e2eEnv } from './env';

export interface RunningSandbox {
  url: string;
  dbPath: string;
  stop: () => Promise<void>;
}

export interface SandboxOptions {
  port: number;
  seed?: 'demo' | 'none';
  scale?: number;
  tokenTtl?: number;
  /** Seconds before a new support ticket gets the staff's canned first reply. */
  supportReplyDelay?: number;
  /** A folder of signed desktop update packages the update endpoint offers. */
  updatesDir?: string;
}

async function waitForHttp(url: string, proc: ChildProcess, log: () => string, limitMs = 20_000) {
  const deadline = Date.now() + limitMs;
  while (Date.now() < deadline) {
    if (proc.exitCode !== null) throw new Error(`sandbox exited with ${proc.exitCode}:\n${log()}`);
    try {
      await fetch(url);
      return;
    } catch {
      await new Promise((r) => setTimeout(r, 100));
    }
  }
  throw new Error(`sandbox did not answer at ${url} within ${limitMs} ms:\n${log()}`);
}

/** Starts a sandbox service with a fresh database on 127.0.0.1. */
export async function startSandbox(opts: SandboxOptions): Promise<RunningSandbox> {
  if (!fs.existsSync(e2eEnv.sandboxBin)) throw new Error(`no sandbox executable at ${e2eEnv.sandboxBin}`);
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zentia-sandbox-'));
  const dbPath = path.join(dir, 'sandbox.db');
  const args = ['--address', '127.0.0.1', '--port', String(opts.port), '--db', dbPath];
  if ((opts.seed ?? 'demo') === 'demo') args.push('--seed', 'demo');
  if (opts.scale) args.push('--scale', String(opts.scale));
  if (opts.tokenTtl) args.push('--token-ttl', String(opts.tokenTtl));
  if (opts.supportReplyDelay !== undefined) args.push('--support-reply-delay', String(opts.supportReplyDelay));
  if (opts.updatesDir) args.push('--updates-dir', opts.updatesDir);
  const proc = spawn(e2eEnv.sandboxBin, args, { stdio: ['ignore', 'pipe', 'pipe'] });
  let output = '';
  proc.stdout?.on('data', (d) => (output += d));
  proc.stderr?.on('data', (d) => (output += d));
  const url = `http://127.0.0.1:${opts.port}`;
  await waitForHttp(`${url}/api/organizer/v1/mobile/config`, proc, () => output);
  return {
    url,
    dbPath,
    stop: async () => {
      if (proc.exitCode === null) {
        const exited = new Promise((r) => proc.once('exit', r));
        proc.kill('SIGTERM');
        await exited;
      }
      fs.rmSync(dir, { recursive: true, force: true });
    },
  };
}
