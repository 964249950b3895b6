import { readFileSync } from 'node:fs';
import path from 'node:path';
import type { Plugin } from 'vite';

/**
 * The sections of the English table the start-up script carries: what the sign-in screen and
 * the tab shells show if the whole table cannot load. Everything else of English is loaded as
 * its own chunk before the first render, like the other built-in languages.
 */
export const START_SECTIONS = ['auth', 'common', 'credentialStore', 'notFound', 'tabs'] as const;

const ID = 'virtual:start-texts';

/** Serves `virtual:start-texts`: the start sections of `locales/en.json`, read at build time. */
export function startTexts(uiRoot: string): Plugin {
  const file = path.join(uiRoot, 'locales', 'en.json');
  return {
    name: 'zentia-start-texts',
    resolveId: (id) => (id === ID ? `\0${ID}` : undefined),
    load(id) {
      if (id !== `\0${ID}`) return undefined;
      this.addWatchFile(file);
      const table = JSON.parse(readFileSync(file, 'utf8')) as Record<string, unknown>;
      const start = Object.fromEntries(START_SECTIONS.map((section) => [section, table[section] ?? {}]));
      return `export default ${JSON.stringify(start)};`;
    },
  };
}
