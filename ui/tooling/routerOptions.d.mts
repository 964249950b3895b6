export declare const routerOptions: {
  target: 'react';
  routesDirectory: string;
  generatedRouteTree: string;
  autoCodeSplitting: boolean;
  quoteStyle: 'single' | 'double';
  semicolons: boolean;
};
export declare const uiRoot: string;
