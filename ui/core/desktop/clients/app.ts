import { invoke } from '../bridge';

/**
 * Tells the Host the language the page's next start draws its first screen in, so that it can
 * serve the sign-in screen the build rendered in that language before the page's script runs.
 */
export async function keepStartLanguage(language: string): Promise<void> {
  await invoke<null>('app.set_start_language', { language });
}
