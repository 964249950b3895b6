import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { ROOT } from './env';

const cache = new Map<string, string>();

/**
 * One UI module (a path under ui/) as a classic script that defines `globalName`, so a journey
 * can run real UI code in the Host's page before any screen uses it. On-demand imports are
 * inlined: loading them as chunks is the UI build's business.
 */
export function uiModuleBundle(entry: string, globalName: string): string {
  const key = `${entry}:${globalName}`;
  const hit = cache.get(key);
  if (hit) return hit;
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zentia-bundle-'));
  const out = path.join(dir, 'bundle.js');
  const ui = path.join(ROOT, 'ui');
  try {
    execFileSync(
      path.join(ui, 'node_modules', '.bin', 'rolldown'),
      [entry, '--format', 'iife', '--name', globalName, '--inline-dynamic-imports', '--file', out],
      { cwd: ui, stdio: 'pipe' },
    );
    const code = fs.readFileSync(out, 'utf8');
    cache.set(key, code);
    return code;
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

/** The page-side desktop helpers (ui/core/desktop) as the global `ZentiaDesktop`. */
export const desktopBundle = () => uiModuleBundle('core/desktop/index.ts', 'ZentiaDesktop');

/**
 * The Host's Apple sign-in as the global `ZentiaAppleHost`: the test build ships with the
 * provider off, so a journey runs the real flow against a stand-in sign-in page of its own.
 */
export const appleHostBundle = () => uiModuleBundle('core/auth/providers/appleHost.ts', 'ZentiaAppleHost');
