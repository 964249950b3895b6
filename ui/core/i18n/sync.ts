/**
 * Brings the translation tables up to date with the service. Only the built-in tables exist
 * so far, so there is nothing to fetch yet.
 */
export async function refreshTranslations(_force = false): Promise<void> {}
