/**
 * Errors written to the console as one line of text. The desktop Host prints the page's
 * console lines to its log, where an object argument would read "[object Object]".
 */
export function describeError(error: unknown): string {
  if (error instanceof Error) {
    const extra = ['code', 'reason', 'status']
      .map((field) => [field, (error as unknown as Record<string, unknown>)[field]] as const)
      .filter(([, value]) => typeof value === 'string' || typeof value === 'number')
      .map(([field, value]) => `${field} ${String(value)}`);
    const head = error.message ? `${error.name}: ${error.message}` : error.name;
    return extra.length ? `${head} (${extra.join(', ')})` : head;
  }
  if (typeof error === 'string') return error;
  if (error !== null && typeof error === 'object') {
    const message = (error as Record<string, unknown>).message;
    if (typeof message === 'string' && message) return message;
    try {
      return JSON.stringify(error) ?? String(error);
    } catch {
      return Object.prototype.toString.call(error);
    }
  }
  return String(error);
}

/** Logs a failure with its cause as text. */
export function logError(context: string, error: unknown): void {
  console.error(`${context}: ${describeError(error)}`);
}
