import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { ROOT } from './env';

let cached: string | undefined;

/**
 * The page-side desktop helpers (ui/core/desktop) as one classic script that defines the global
 * `ZentiaDesktop`, so a journey can run the real awaitDeepLink and openInSystemBrowser in the
 * Host's page before any screen uses them. The on-demand clients are inlined: loading them as
 * chunks is the UI build's business, not the bridge's.
 */
export function desktopBundle(): string {
  if (cached) return cached;
  const out = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'zentia-desktop-')), 'desktop.js');
  const ui = path.join(ROOT, 'ui');
  execFileSync(
    path.join(ui, 'node_modules', '.bin', 'rolldown'),
    ['core/desktop/index.ts', '--format', 'iife', '--name', 'ZentiaDesktop', '--inline-dynamic-imports', '--file', out],
    { cwd: ui, stdio: 'pipe' },
  );
  cached = fs.readFileSync(out, 'utf8');
  fs.rmSync(path.dirname(out), { recursive: true, force: true });
  return cached;
}
