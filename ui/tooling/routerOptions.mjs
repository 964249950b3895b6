// How the file routes under app/ become the route tree; shared by the Vite build and by
// generate-routes.mjs, which the type check runs first so it never sees a stale tree.
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const uiRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');

export const routerOptions = {
  target: 'react',
  routesDirectory: path.join(uiRoot, 'app'),
  generatedRouteTree: path.join(uiRoot, 'routeTree.gen.ts'),
  autoCodeSplitting: true,
  // Loaders go into chunks of their own too: they import their domain's API and records,
  // which must not land in the start-up script.
  codeSplittingOptions: {
    defaultBehavior: [['loader'], ['component'], ['errorComponent'], ['notFoundComponent']],
  },
  quoteStyle: 'single',
  semicolons: true,
};
export { uiRoot };
