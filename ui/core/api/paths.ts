export type QueryValue = string | number | boolean | null | undefined;
export type QueryParams = Record<string, QueryValue>;

/**
 * The query part of a list path: members that are absent, null or empty are dropped, the rest
 * are written in the object's order, form-encoded (a space becomes "+"). Empty gives "".
 */
export function buildQuery(params: QueryParams): string {
  const search = new URLSearchParams();
  for (const [key, value] of Object.entries(params)) {
    if (value === undefined || value === null || value === '') continue;
    search.append(key, String(value));
  }
  const text = search.toString();
  return text === '' ? '' : `?${text}`;
}

/** One segment of a request path; ids never reach the path unencoded. */
export const segment = (id: string | number): string => encodeURIComponent(String(id));
