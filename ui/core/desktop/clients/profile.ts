import { invoke } from '../bridge';

/** True when the Host's web profile keeps its storage only in memory, gone with the window. */
export function isOffTheRecord(): Promise<boolean> {
  return invoke<boolean>('profile.is_off_the_record');
}
