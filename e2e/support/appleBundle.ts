import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { ROOT } from './env';

let cached: string | undefined;

/**
 * The UI's Apple sign-in for the Host (ui/core/auth/providers/appleHost.ts) as one classic
 * script defining the global `ZentiaAppleHost`. The test build ships with the provider off, so
 * a journey runs the real flow this way against a stand-in sign-in page of its own.
 */
export function appleHostBundle(): string {
  if (cached) return cached;
  const out = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'zentia-apple-')), 'apple.js');
  const ui = path.join(ROOT, 'ui');
  execFileSync(
    path.join(ui, 'node_modules', '.bin', 'rolldown'),
    ['core/auth/providers/appleHost.ts', '--format', 'iife', '--name', 'ZentiaAppleHost', '--inline-dynamic-imports', '--file', out],
    { cwd: ui, stdio: 'pipe' },
  );
  cached = fs.readFileSync(out, 'utf8');
  fs.rmSync(path.dirname(out), { recursive: true, force: true });
  return cached;
}
