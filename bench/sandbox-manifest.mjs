// Client for bench/sandbox-manifest: downloads the large event's manifest plain and
// gzip-compressed, scans one code online, checks that an oversized upload is refused, then
// uploads a large offline queue in chunks while a door keeps scanning, and sends part of
// the queue again. No dependencies.
import http from 'node:http';
import zlib from 'node:zlib';
import { randomUUID } from 'node:crypto';

const [base, queueArg, chunkArg] = process.argv.slice(2);
const queueSize = Number(queueArg);
const chunkSize = Number(chunkArg);
const api = `${base}/api/organizer/v1`;
let failed = false;

// The door's scans and the upload's chunks follow each other closely and keep their
// connections; every other call opens its own, since a kept connection left idle while the
// client parses a manifest can be closed by the service just as the next request goes out.
const busyAgent = new http.Agent({ keepAlive: true });

function request(method, path, { body, token, headers: extra = {}, agent = false } = {}) {
  return new Promise((resolve) => {
    const started = performance.now();
    let firstByte = 0;
    const data = body === undefined ? undefined : JSON.stringify(body);
    const headers = { Accept: 'application/json', ...extra };
    // A sized body, as browsers send it: the service refuses chunked request bodies.
    if (data !== undefined) Object.assign(headers, { 'Content-Type': 'application/json', 'Content-Length': Buffer.byteLength(data) });
    if (token) headers.Authorization = `Bearer ${token}`;
    const req = http.request(`${api}${path}`, { method, headers, agent, timeout: 60000 }, (res) => {
      const chunks = [];
      res.on('data', (c) => {
        if (!firstByte) firstByte = performance.now() - started;
        chunks.push(c);
      });
      res.on('end', () => {
        const raw = Buffer.concat(chunks);
        resolve({ status: res.statusCode, headers: res.headers, raw, firstByte, ms: performance.now() - started });
      });
    });
    req.on('timeout', () => req.destroy(new Error('timeout')));
    req.on('error', (e) => resolve({ status: 0, headers: {}, raw: Buffer.from(String(e)), firstByte: 0, ms: performance.now() - started }));
    if (data !== undefined) req.write(data);
    req.end();
  });
}

function check(what, res, status = 200) {
  if (res.status !== status) {
    failed = true;
    console.error(`${what}: status ${res.status}: ${res.raw.toString('utf8', 0, 300)}`);
    return false;
  }
  return true;
}

// How long the call held the write lock, from its Server-Timing header (ms), or 0.
function writeMs(res) {
  const m = /db-write;dur=([0-9.]+)/.exec(res.headers['server-timing'] ?? '');
  return m ? Number(m[1]) : 0;
}

const pct = (sorted, p) => sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))] ?? 0;
const ms = (v) => `${v.toFixed(1)} ms`;
const mb = (bytes) => `${(bytes / 1e6).toFixed(2)} MB`;

const login = await request('POST', '/auth/login', { body: { email: 'demo@zentia.test', password: 'demo12345' } });
if (!check('sign-in', login)) process.exit(1);
const token = JSON.parse(login.raw).data.access_token;
const list = await request('GET', '/events?search=Summer+Sound', { token });
if (!check('events list', list)) process.exit(1);
const uuid = JSON.parse(list.raw).data[0].uuid;

let manifest;
for (const encoding of ['identity', 'gzip', 'gzip']) {
  const res = await request('GET', `/events/${uuid}/checkin/manifest`, { token, headers: { 'Accept-Encoding': encoding } });
  if (!check('manifest', res)) process.exit(1);
  const gzipped = res.headers['content-encoding'] === 'gzip';
  if ((encoding === 'gzip') !== gzipped) {
    failed = true;
    console.error(`manifest asked with ${encoding} came back ${res.headers['content-encoding'] ?? 'plain'}`);
  }
  const inflateStarted = performance.now();
  const text = gzipped ? zlib.gunzipSync(res.raw) : res.raw;
  const inflateMs = performance.now() - inflateStarted;
  const parseStarted = performance.now();
  manifest = JSON.parse(text).data;
  const parseMs = performance.now() - parseStarted;
  console.log(
    `manifest (${encoding.padEnd(8)}): ${manifest.tickets.length} tickets, ${mb(res.raw.length)} on the wire` +
      (gzipped ? ` (${mb(text.length)} uncompressed, ${(text.length / res.raw.length).toFixed(1)}x)` : '') +
      `, first byte ${ms(res.firstByte)}, whole body ${ms(res.ms)}` +
      (gzipped ? `, client gunzip ${ms(inflateMs)}` : '') +
      `, client parse ${ms(parseMs)}`,
  );
}

const valid = manifest.tickets.filter((t) => !t.checkin && t.order?.status_id === 2).map((t) => t.code);
const scan = await request('POST', '/tickets/scan', { token, body: { qrcode: valid.pop().toLowerCase(), event_uuid: uuid } });
if (check('scan', scan)) console.log(`online scan (lower-case code): ${JSON.parse(scan.raw).result} in ${ms(scan.ms)}, write lock ${ms(writeMs(scan))}`);

const item = (code) => ({ client_nonce: randomUUID(), ticket_code: code, scanned_at: new Date().toISOString() });
// Unknown codes: were the batch applied in part, it would still change nothing.
const oversized = await request('POST', `/events/${uuid}/checkin/sync`, {
  token,
  body: { checkins: Array.from({ length: chunkSize + 1 }, (_, i) => item(`ZT-OVERSIZED-${i}`)) },
});
if (check(`sync of ${chunkSize + 1} items`, oversized, 413)) console.log(`sync of ${chunkSize + 1} items: 413 (${JSON.parse(oversized.raw).message})`);

// The door keeps scanning tickets the queue does not hold while the queue goes up.
const doorCodes = valid.splice(-Math.min(2000, Math.floor(valid.length / 4)));
const queue = valid.slice(0, queueSize).map(item);
if (queue.length < queueSize) console.log(`only ${queue.length} valid tickets for a queue of ${queueSize}`);
let uploading = true;
const scanLatencies = [];
const scanErrors = [];
let scanWriteMax = 0;
const door = (async () => {
  while (uploading && doorCodes.length > 0) {
    const res = await request('POST', '/tickets/scan', {
      token,
      body: { qrcode: doorCodes.pop(), event_uuid: uuid },
      agent: busyAgent,
    });
    scanLatencies.push(res.ms);
    scanWriteMax = Math.max(scanWriteMax, writeMs(res));
    if (res.status !== 200) scanErrors.push(`${res.status} ${res.raw.toString('utf8', 0, 120)}`);
  }
})();

async function upload(items, label) {
  const chunkTimes = [];
  let writeMax = 0;
  const summary = {};
  const started = performance.now();
  for (let i = 0; i < items.length; i += chunkSize) {
    const res = await request('POST', `/events/${uuid}/checkin/sync`, {
      token,
      body: { checkins: items.slice(i, i + chunkSize) },
      agent: busyAgent,
    });
    if (!check(`sync chunk at ${i} (${label})`, res)) return null;
    const envelope = JSON.parse(res.raw);
    if (envelope.success !== true) {
      failed = true;
      console.error(`sync chunk at ${i} (${label}) answered success:false`);
      return null;
    }
    for (const [k, v] of Object.entries(envelope.data.summary)) summary[k] = (summary[k] ?? 0) + v;
    chunkTimes.push(res.ms);
    writeMax = Math.max(writeMax, writeMs(res));
  }
  const seconds = (performance.now() - started) / 1000;
  chunkTimes.sort((a, b) => a - b);
  console.log(
    `upload (${label}): ${items.length} items in ${chunkTimes.length} chunks of ${chunkSize}, ${seconds.toFixed(2)} s;` +
      ` chunk p50 ${ms(pct(chunkTimes, 0.5))}, max ${ms(pct(chunkTimes, 1))}; longest write transaction ${ms(writeMax)}`,
  );
  console.log(`  summary ${JSON.stringify(summary)}`);
  return summary;
}

const first = await upload(queue, 'first');
uploading = false;
await door;
scanLatencies.sort((a, b) => a - b);
console.log(
  `door scans during the upload: ${scanLatencies.length}, p50 ${ms(pct(scanLatencies, 0.5))}, p95 ${ms(pct(scanLatencies, 0.95))},` +
    ` max ${ms(pct(scanLatencies, 1))}; longest scan write ${ms(scanWriteMax)}; failures ${scanErrors.length}`,
);
for (const e of scanErrors.slice(0, 5)) console.log(`  scan failure: ${e}`);
if (scanErrors.length > 0) failed = true;

// A retried upload: the same nonces get their first answers and admit nothing again.
const retried = queue.slice(0, Math.min(queue.length, 5 * chunkSize));
const again = await upload(retried, 'retried');
if (first && again && again.applied !== Math.min(first.applied, retried.length)) {
  failed = true;
  console.error(`the retried chunks answered ${again.applied} admissions, expected ${retried.length}`);
}
busyAgent.destroy();
process.exit(failed ? 1 : 0);
