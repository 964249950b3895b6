// Vitest settings for bench/offline-checkin; plain data so that nothing has to be resolved from bench/.
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const ui = path.join(here, '..', 'ui');

export default {
  root: here,
  resolve: {
    alias: { 'fake-indexeddb': path.join(ui, 'node_modules/fake-indexeddb/build/esm/index.js') },
  },
  test: {
    include: ['offline-checkin.run.ts'],
    environment: 'node',
    testTimeout: 600_000,
  },
};
