import { useCallback, useEffect, useRef, useState } from 'react';
import { downloadAuthorizedFile } from '../../core/download';
import { logError } from '../../core/logError';
import { eventsApi } from '../events.api';
import type { ParticipantsEntered } from '../events.records';
import { EXPORT_EXTENSION, EXPORT_MIME_TYPE, exportFileName } from './participantRules';

export type ExportState =
  | { phase: 'idle' }
  | { phase: 'running'; percent: number | null }
  | { phase: 'saved'; fileName: string; path: string | null };

export interface ExportRequest {
  uuid: string;
  search: string;
  entered: ParticipantsEntered | null;
  eventName: string | null | undefined;
  routeName: string | null | undefined;
}

/**
 * The export of the list as it is filtered: one download at a time (a second press while one
 * runs does nothing), its progress, and where the file went. Leaving the screen stops it.
 */
export function useParticipantsExport(onFailed: () => void, now: () => Date = () => new Date()) {
  const [state, setState] = useState<ExportState>({ phase: 'idle' });
  const running = useRef<AbortController | null>(null);

  useEffect(() => () => running.current?.abort(), []);

  const start = useCallback(
    async ({ uuid, search, entered, eventName, routeName }: ExportRequest) => {
      if (running.current || uuid === '') return;
      const controller = new AbortController();
      running.current = controller;
      setState({ phase: 'running', percent: null });
      try {
        const saved = await downloadAuthorizedFile({
          path: eventsApi.participantsExportPath(uuid, { search: search || null, entered }),
          fileHint: exportFileName(eventName, routeName, entered, now()).replace(/\.xlsx$/, ''),
          extension: EXPORT_EXTENSION,
          mimeType: EXPORT_MIME_TYPE,
          signal: controller.signal,
          onProgress: ({ received, total }) => {
            if (!controller.signal.aborted) setState({ phase: 'running', percent: total ? Math.min(100, Math.floor((received / total) * 100)) : null });
          },
        });
        if (!controller.signal.aborted) setState({ phase: 'saved', fileName: saved.fileName, path: saved.path });
      } catch (error) {
        if (controller.signal.aborted) return;
        logError('exporting the participants', error);
        setState({ phase: 'idle' });
        onFailed();
      } finally {
        if (running.current === controller) running.current = null;
      }
    },
    [now, onFailed],
  );

  const dismiss = useCallback(() => setState({ phase: 'idle' }), []);
  return { state, start, dismiss };
}
