import { getBridge, invoke } from '../bridge';

export type DownloadEvent =
  | { event: 'Started'; data: { contentLength?: number } }
  | { event: 'Progress'; data: { chunkLength: number } }
  | { event: 'Finished' };

export interface CheckOptions {
  /** Extra request headers as name and value pairs. */
  headers?: Array<[string, string]>;
}

export interface UpdateMetadata {
  rid: number;
  available: boolean;
  currentVersion: string;
  version: string;
  date?: string;
  body?: string;
  rawJson: Record<string, unknown>;
}

/** A pending update kept by the Host under its resource id. */
export class Update {
  readonly rid: number;
  readonly available: boolean;
  readonly currentVersion: string;
  readonly version: string;
  readonly date?: string;
  readonly body?: string;
  readonly rawJson: Record<string, unknown>;

  constructor(meta: UpdateMetadata) {
    this.rid = meta.rid;
    this.available = meta.available;
    this.currentVersion = meta.currentVersion;
    this.version = meta.version;
    this.date = meta.date;
    this.body = meta.body;
    this.rawJson = meta.rawJson;
  }

  download(onEvent?: (event: DownloadEvent) => void, options: CheckOptions = {}): Promise<void> {
    return invoke('update.download', { rid: this.rid, onEvent: progressChannel(onEvent), headers: options.headers ?? [] });
  }

  install(): Promise<void> {
    return invoke('update.install', { rid: this.rid });
  }

  downloadAndInstall(onEvent?: (event: DownloadEvent) => void, options: CheckOptions = {}): Promise<void> {
    return invoke('update.download_and_install', {
      rid: this.rid,
      onEvent: progressChannel(onEvent),
      headers: options.headers ?? [],
    });
  }

  close(): Promise<void> {
    return invoke('resources.close', { rid: this.rid });
  }
}

function progressChannel(onEvent?: (event: DownloadEvent) => void): number {
  return getBridge().channel((message) => onEvent?.(message as DownloadEvent));
}

/** Null when there is no newer version. */
export async function check(options: CheckOptions = {}): Promise<Update | null> {
  const meta = await invoke<UpdateMetadata | null>('update.check', { headers: options.headers ?? [] });
  return meta ? new Update(meta) : null;
}
