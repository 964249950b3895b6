import 'react';

// The Element Timing attribute, which React passes through to the DOM as it is.
declare module 'react' {
  // Merged into React's own interface, whose type parameter must be named the same.
  // eslint-disable-next-line @typescript-eslint/no-unused-vars
  interface HTMLAttributes<T> {
    elementtiming?: string;
  }
}
