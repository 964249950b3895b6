import { invoke } from '../bridge';

export function exit(code = 0): Promise<void> {
  return invoke('process.exit', { code });
}

/** Ends the app and starts it again; the promise does not settle when it works. */
export function relaunch(): Promise<void> {
  return invoke('process.restart');
}
