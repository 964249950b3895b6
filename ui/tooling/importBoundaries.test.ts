import { ESLint } from 'eslint';
import path from 'node:path';
import { describe, expect, it } from 'vitest';

const uiRoot = path.resolve(__dirname, '..');
// The project's own configuration, run on snippets placed at made-up paths inside the real tree.
const eslint = new ESLint({ cwd: uiRoot });

async function boundaryErrors(file: string, code: string): Promise<string[]> {
  const [result] = await eslint.lintText(code, { filePath: path.join(uiRoot, file) });
  return (result?.messages ?? []).filter((m) => m.ruleId === 'import-x/no-restricted-paths').map((m) => m.message);
}

describe('import boundaries between the top folders', () => {
  it.each<[string, string, string, boolean]>([
    ['a domain imports core', 'events/probe.ts', "import { apiGet } from '../core/api';", true],
    ['a domain imports itself', 'checkin/probe.ts', "import { scannerKeys } from './checkin.keys';", true],
    ['a domain imports another domain', 'events/probe.ts', "import { scannerKeys } from '../checkin/checkin.keys';", false],
    ['a domain imports the route tree', 'checkin/probe.ts', "import { Route } from '../app/__root';", false],
    ['core imports a domain', 'core/probe.ts', "import { eventKeys } from '../events/events.keys';", false],
    ['core imports the route tree', 'core/probe.ts', "import { Route } from '../app/__root';", false],
    ['a domain test renders the app through the tooling', 'events/probe.test.ts', "import { renderApp } from '../tooling/renderApp';", true],
    ['a domain test imports another domain', 'events/probe.test.ts', "import { scannerKeys } from '../checkin/checkin.keys';", false],
    ['app imports a domain', 'app/probe.ts', "import { eventKeys } from '../events/events.keys';", true],
  ])('%s', async (_case, file, line, allowed) => {
    const errors = await boundaryErrors(file, `${line}\nexport const probe = [${line.match(/\{ (\w+) \}/)![1]}];\n`);
    expect(errors.length === 0).toBe(allowed);
  }, 60_000);
});
