import { lazy, Suspense } from 'react';
import { Skeleton } from '../components/Skeleton';
import type { EditorJsEditorProps } from './EditorJsEditor';

const Editor = lazy(() => import('./EditorJsEditor').then((module) => ({ default: module.EditorJsEditor })));

/** The block editor, fetched the first time a screen shows it: no screen's chunk carries it otherwise. */
export function LazyEditorJsEditor(props: EditorJsEditorProps) {
  return (
    <Suspense fallback={<Skeleton className="w-full" style={{ height: 220 }} />}>
      <Editor {...props} />
    </Suspense>
  );
}
