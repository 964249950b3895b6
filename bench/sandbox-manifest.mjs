// Client for bench/sandbox-manifest: downloads the large event's manifest a few times,
// scans one code online, and uploads a batch of offline check-ins twice. No dependencies.
import http from 'node:http';
import { randomUUID } from 'node:crypto';

const [base, batchArg] = process.argv.slice(2);
const batchSize = Number(batchArg);
const api = `${base}/api/organizer/v1`;
let failed = false;

function request(method, path, { body, token } = {}) {
  return new Promise((resolve) => {
    const started = performance.now();
    let firstByte = 0;
    const data = body === undefined ? undefined : JSON.stringify(body);
    const headers = { Accept: 'application/json' };
    // A sized body, as browsers send it: the service refuses chunked request bodies.
    if (data !== undefined) Object.assign(headers, { 'Content-Type': 'application/json', 'Content-Length': Buffer.byteLength(data) });
    if (token) headers.Authorization = `Bearer ${token}`;
    const req = http.request(`${api}${path}`, { method, headers, timeout: 60000 }, (res) => {
      const chunks = [];
      res.on('data', (c) => {
        if (!firstByte) firstByte = performance.now() - started;
        chunks.push(c);
      });
      res.on('end', () => {
        const raw = Buffer.concat(chunks);
        resolve({ status: res.statusCode, raw, firstByte, ms: performance.now() - started });
      });
    });
    req.on('timeout', () => req.destroy(new Error('timeout')));
    req.on('error', (e) => resolve({ status: 0, raw: Buffer.from(String(e)), firstByte: 0, ms: performance.now() - started }));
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

const login = await request('POST', '/auth/login', { body: { email: 'demo@zentia.test', password: 'demo12345' } });
if (!check('sign-in', login)) process.exit(1);
const token = JSON.parse(login.raw).data.access_token;
const list = await request('GET', '/events?search=Summer+Sound', { token });
if (!check('events list', list)) process.exit(1);
const uuid = JSON.parse(list.raw).data[0].uuid;

let manifest;
for (let i = 1; i <= 3; i++) {
  const res = await request('GET', `/events/${uuid}/checkin/manifest`, { token });
  if (!check('manifest', res)) process.exit(1);
  const parseStarted = performance.now();
  manifest = JSON.parse(res.raw).data;
  const parseMs = performance.now() - parseStarted;
  console.log(
    `manifest #${i}: ${manifest.tickets.length} tickets, ${(res.raw.length / 1e6).toFixed(1)} MB,` +
      ` first byte ${res.firstByte.toFixed(0)} ms, whole body ${res.ms.toFixed(0)} ms, client parse ${parseMs.toFixed(0)} ms`,
  );
}

const valid = manifest.tickets.filter((t) => !t.checkin && (!t.order || t.order.status_id === 2));
const scan = await request('POST', '/tickets/scan', { token, body: { qrcode: valid[0].code, event_uuid: uuid } });
if (check('scan', scan)) console.log(`online scan: ${JSON.parse(scan.raw).result} in ${scan.ms.toFixed(1)} ms`);

const checkins = valid.slice(1, 1 + batchSize).map((t) => ({
  client_nonce: randomUUID(),
  ticket_code: t.code,
  scanned_at: new Date().toISOString(),
}));
for (const round of ['first', 'repeated']) {
  const res = await request('POST', `/events/${uuid}/checkin/sync`, { token, body: { checkins } });
  if (!check(`sync (${round})`, res)) continue;
  const summary = JSON.parse(res.raw).data.summary;
  console.log(`sync of ${checkins.length} (${round}): ${res.ms.toFixed(0)} ms, summary ${JSON.stringify(summary)}`);
}
process.exit(failed ? 1 : 0);
