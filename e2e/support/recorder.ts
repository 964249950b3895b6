import fs from 'node:fs';
import path from 'node:path';

/** The file a test build of the Host appends each URL it would open to (ZENTIA_OPENER_RECORD). */
export function openerRecord(home: string) {
  const file = path.join(home, 'opened-urls.txt');
  return {
    env: { ZENTIA_OPENER_RECORD: file },
    urls: (): string[] => (fs.existsSync(file) ? fs.readFileSync(file, 'utf8').split('\n').filter(Boolean) : []),
  };
}
