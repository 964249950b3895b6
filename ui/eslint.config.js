import js from '@eslint/js';
import { createNodeResolver, importX } from 'eslint-plugin-import-x';
import reactHooks from 'eslint-plugin-react-hooks';
import globals from 'globals';
import { readdirSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import tseslint from 'typescript-eslint';

const uiRoot = path.dirname(fileURLToPath(import.meta.url));

// Import directions between the UI's top folders. Every folder under ui/ that is not one of
// these is a domain, so a new domain is held to the rule the day its folder appears.
const NOT_DOMAINS = new Set(['core', 'app', 'locales', 'tooling', 'public', 'dist', 'node_modules']);
const domains = readdirSync(uiRoot, { withFileTypes: true })
  .filter((entry) => entry.isDirectory() && !entry.name.startsWith('.') && !NOT_DOMAINS.has(entry.name))
  .map((entry) => entry.name);

/**
 * Zones of `import-x/no-restricted-paths`: core and each domain may import only themselves,
 * packages, the language tables and what `extra` adds. `app/` and the entry files import anything.
 */
function boundaryZones(extra = []) {
  const zone = (folder, allowed, message) => ({
    target: `./${folder}`,
    from: './',
    except: [`./${folder}`, './node_modules', './locales', ...allowed, ...extra],
    message,
  });
  return [
    zone('core', [], 'core/ is shared by every domain: it imports no domain and nothing of app/.'),
    ...domains.map((domain) =>
      zone(domain, ['./core'], 'A domain imports from core/ only, never from another domain or app/.'),
    ),
  ];
}
const TEST_FILES = ['**/*.test.{ts,tsx}', '**/testFixtures.ts'];

export default tseslint.config(
  { ignores: ['dist/**', 'node_modules/**', 'routeTree.gen.ts'] },
  js.configs.recommended,
  ...tseslint.configs.recommended,
  {
    files: ['**/*.{ts,tsx}'],
    languageOptions: {
      ecmaVersion: 2022,
      globals: { ...globals.browser },
    },
    plugins: { 'react-hooks': reactHooks, 'import-x': importX },
    settings: {
      // The cycle check reads the imported modules too, which it does only for these files.
      'import-x/extensions': ['.ts', '.tsx', '.js', '.mjs'],
      'import-x/parsers': { '@typescript-eslint/parser': ['.ts', '.tsx'] },
      'import-x/resolver-next': [createNodeResolver({ extensions: ['.ts', '.tsx', '.js', '.mjs', '.json'] })],
    },
    rules: {
      'import-x/no-restricted-paths': ['error', { basePath: uiRoot, zones: boundaryZones() }],
      'import-x/no-cycle': 'error',
      ...reactHooks.configs.recommended.rules,
      '@typescript-eslint/no-explicit-any': 'error',
      '@typescript-eslint/no-unused-vars': ['error', { argsIgnorePattern: '^_', varsIgnorePattern: '^_' }],
      '@typescript-eslint/consistent-type-imports': 'error',
      // Newer than the Host's engine (Chromium 102) and not polyfilled by the build.
      'no-restricted-properties': [
        'error',
        ...['toSorted', 'toReversed', 'toSpliced'].map((property) => ({
          property,
          message: 'Not in Chromium 102 (the Host engine); copy and sort instead.',
        })),
        ...[
          ['Promise', 'withResolvers'],
          ['Object', 'groupBy'],
          ['Map', 'groupBy'],
          ['AbortSignal', 'timeout'],
          ['AbortSignal', 'any'],
          ['URL', 'canParse'],
          ['Array', 'fromAsync'],
        ].map(([object, property]) => ({ object, property, message: 'Not in Chromium 102 (the Host engine).' })),
      ],
    },
  },
  {
    // Tests of a domain may render the whole app through the test tooling.
    files: TEST_FILES,
    rules: { 'import-x/no-restricted-paths': ['error', { basePath: uiRoot, zones: boundaryZones(['./tooling']) }] },
  },
  {
    files: ['tooling/**/*.{ts,mjs}', 'vite.config.ts', '*.config.js'],
    languageOptions: { globals: { ...globals.node } },
  },
);
