// Client for bench/sandbox-participants: signs in as the demo organizer, times the large
// event's participants list ROUNDS times per request (median and slowest), then downloads its
// export once, reading the body as it streams in, and prints the export's time, size, time to
// the first byte and the sandbox's peak memory (VmHWM) before and after. No dependencies.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

const [base, roundsArg, pid, work] = process.argv.slice(2);
const rounds = Number(roundsArg);
const api = `${base}/api/organizer/v1`;
const agent = new http.Agent({ keepAlive: true, maxSockets: 1 });

function request(method, url, { body, token, sink } = {}) {
  return new Promise((resolve) => {
    const started = performance.now();
    let firstByte = null;
    const data = body === undefined ? undefined : JSON.stringify(body);
    const headers = { Accept: 'application/json' };
    if (data !== undefined) Object.assign(headers, { 'Content-Type': 'application/json', 'Content-Length': Buffer.byteLength(data) });
    if (token) headers.Authorization = `Bearer ${token}`;
    const req = http.request(`${api}${url}`, { method, headers, agent, timeout: 300000 }, (res) => {
      const chunks = [];
      let size = 0;
      res.on('data', (c) => {
        firstByte ??= performance.now() - started;
        size += c.length;
        if (sink) sink.write(c);
        else chunks.push(c);
      });
      res.on('end', () => {
        const answer = () => resolve({ status: res.statusCode, headers: res.headers, text: sink ? '' : Buffer.concat(chunks).toString('utf8'), size, firstByte, ms: performance.now() - started });
        // The file is read right after: wait until every byte is on disk.
        if (sink) sink.end(answer);
        else answer();
      });
    });
    req.on('timeout', () => req.destroy(new Error('timeout')));
    req.on('error', (e) => resolve({ status: 0, text: String(e), size: 0, firstByte, ms: performance.now() - started }));
    if (data !== undefined) req.write(data);
    req.end();
  });
}

const peakMemory = () => {
  const line = fs.readFileSync(`/proc/${pid}/status`, 'utf8').split('\n').find((l) => l.startsWith('VmHWM:'));
  return line ? line.replace(/\s+/g, ' ').split(' ')[1] / 1024 : NaN;
};

const login = await request('POST', '/auth/login', { body: { email: 'demo@zentia.test', password: 'demo12345' } });
if (login.status !== 200) {
  console.log(`sign-in failed: ${login.status} ${login.text.slice(0, 200)}`);
  process.exit(1);
}
const token = JSON.parse(login.text).data.access_token;
const events = JSON.parse((await request('GET', '/events?per_page=100', { token })).text).data;
const large = events.find((e) => e.name === 'Summer Sound Festival').uuid;
const list = `/events/${large}/participants`;
const first = JSON.parse((await request('GET', `${list}?per_page=20`, { token })).text);
const last = first.meta.last_page;
console.log(`participants: ${first.meta.total} (${first.meta.counts.entered} checked in), ${last} pages of 20`);

const asks = [
  ['first page', `${list}?per_page=20&page=1`],
  ['middle page', `${list}?per_page=20&page=${Math.ceil(last / 2)}`],
  ['last page', `${list}?per_page=20&page=${last}`],
  ['checked in', `${list}?per_page=20&entered=yes`],
  ['not yet', `${list}?per_page=20&entered=no`],
  ['search', `${list}?per_page=20&search=buyer77`],
];
let failures = 0;
for (const [name, url] of asks) {
  const times = [];
  for (let i = 0; i < rounds; i += 1) {
    const res = await request('GET', url, { token });
    if (res.status !== 200) {
      failures += 1;
      console.log(`${name}: status ${res.status}: ${res.text.slice(0, 200)}`);
      break;
    }
    times.push(res.ms);
  }
  times.sort((a, b) => a - b);
  if (times.length) console.log(`${name.padEnd(12)} median ${times[Math.floor(times.length / 2)].toFixed(1)} ms, slowest ${times.at(-1).toFixed(1)} ms`);
}

const before = peakMemory();
const file = path.join(work, 'export.xlsx');
const exported = await request('GET', `${list}/export`, { token, sink: fs.createWriteStream(file) });
const after = peakMemory();
if (exported.status !== 200) {
  failures += 1;
  console.log(`export: status ${exported.status}`);
} else {
  const rows = (execFileSync('unzip', ['-p', file, 'xl/worksheets/sheet1.xml'], { maxBuffer: 1 << 30 }).toString('utf8').match(/<row /g) ?? []).length;
  console.log(
    `export: ${(exported.ms / 1000).toFixed(2)} s, first byte after ${(exported.firstByte / 1000).toFixed(2)} s, ${(exported.size / 1048576).toFixed(1)} MiB, ${rows - 1} rows` +
      ` (announced ${exported.headers['content-length']} bytes)`,
  );
}
console.log(`sandbox peak memory: ${before.toFixed(1)} MiB before the export, ${after.toFixed(1)} MiB after`);
process.exit(failures === 0 ? 0 : 1);
