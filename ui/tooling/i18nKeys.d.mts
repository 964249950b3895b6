export declare const REQUIRED_PLURALS: Record<'en' | 'ru' | 'sr', string[]>;
export declare function flatten(table: object, prefix?: string, out?: Map<string, unknown>): Map<string, unknown>;
export declare function pluralBases(keys: Iterable<string>): Set<string>;
export declare function hasKey(flat: Map<string, unknown>, key: string): boolean;
export declare function keysUsedIn(source: string): Set<string>;
export declare function checkTables(tables: { en: object; ru: object; sr: object }, usedKeys: Map<string, string>): string[];
