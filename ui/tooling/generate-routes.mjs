// Writes routeTree.gen.ts from the route files under app/ (the Vite build does the same).
import { Generator, getConfig } from '@tanstack/router-generator';
import { routerOptions, uiRoot } from './routerOptions.mjs';

await new Generator({ config: getConfig(routerOptions, uiRoot), root: uiRoot }).run();
