import js from '@eslint/js';
import reactHooks from 'eslint-plugin-react-hooks';
import globals from 'globals';
import tseslint from 'typescript-eslint';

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
    plugins: { 'react-hooks': reactHooks },
    rules: {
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
    files: ['tooling/**/*.{ts,mjs}', 'vite.config.ts', '*.config.js'],
    languageOptions: { globals: { ...globals.node } },
  },
);
