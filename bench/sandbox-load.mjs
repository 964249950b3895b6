// Load client for bench/sandbox-load: concurrent sign-ins of the demo account, then
// concurrent reads of the endpoints every screen start touches. No dependencies.
import http from 'node:http';

const [base, loginsArg, readsArg, concArg] = process.argv.slice(2);
const logins = Number(loginsArg);
const reads = Number(readsArg);
const concurrency = Number(concArg);
const agent = new http.Agent({ keepAlive: true, maxSockets: concurrency });
const api = `${base}/api/organizer/v1`;
const demo = { email: 'demo@zentia.test', password: 'demo12345' };

function request(method, path, { body, token } = {}) {
  return new Promise((resolve) => {
    const started = performance.now();
    const data = body === undefined ? undefined : JSON.stringify(body);
    const headers = { Accept: 'application/json', 'X-Client-Platform': 'web', 'X-Client-Version': '1.0.0' };
    // A sized body, as browsers send it: the service refuses chunked request bodies.
    if (data !== undefined) Object.assign(headers, { 'Content-Type': 'application/json', 'Content-Length': Buffer.byteLength(data) });
    if (token) headers.Authorization = `Bearer ${token}`;
    const req = http.request(`${api}${path}`, { method, headers, agent, timeout: 15000 }, (res) => {
      let text = '';
      res.setEncoding('utf8');
      res.on('data', (c) => (text += c));
      res.on('end', () => resolve({ status: res.statusCode, text, ms: performance.now() - started }));
    });
    req.on('timeout', () => req.destroy(new Error('timeout')));
    req.on('error', (e) => resolve({ status: 0, text: String(e), ms: performance.now() - started }));
    if (data !== undefined) req.write(data);
    req.end();
  });
}

// Runs `total` jobs with at most `concurrency` in flight; job(i) resolves to a response.
async function phase(name, total, job) {
  const latencies = [];
  const failures = [];
  let next = 0;
  const started = performance.now();
  const worker = async () => {
    while (next < total) {
      const i = next++;
      const res = await job(i);
      latencies.push(res.ms);
      if (res.status < 200 || res.status >= 300) failures.push(`${res.status} ${res.text.slice(0, 120)}`);
    }
  };
  await Promise.all(Array.from({ length: Math.min(concurrency, total) }, worker));
  const seconds = (performance.now() - started) / 1000;
  latencies.sort((a, b) => a - b);
  const pct = (p) => latencies[Math.min(latencies.length - 1, Math.floor(p * latencies.length))] ?? 0;
  console.log(
    `${name.padEnd(8)} ${String(total).padStart(6)} requests in ${seconds.toFixed(2)} s: ` +
      `${(total / seconds).toFixed(1)} req/s, p50 ${pct(0.5).toFixed(1)} ms, p95 ${pct(0.95).toFixed(1)} ms, ` +
      `max ${pct(1).toFixed(1)} ms, errors ${failures.length}`,
  );
  for (const f of failures.slice(0, 5)) console.log(`  error: ${f}`);
  return failures.length;
}

const tokens = [];
let errors = await phase('logins', logins, async () => {
  const res = await request('POST', '/auth/login', { body: demo });
  if (res.status === 200) tokens.push(JSON.parse(res.text).data.access_token);
  return res;
});
if (tokens.length === 0) {
  console.log('no sign-in succeeded; reads skipped');
  process.exit(1);
}
const reads_ = [
  (t) => request('GET', '/auth/me', { token: t }),
  (t) => request('GET', '/settings/cabinet-preferences', { token: t }),
  (t) => request('GET', '/settings/languages', { token: t }),
  (t) => request('GET', '/mobile/config?platform=web'),
  (t) => request('GET', '/mobile/translations'),
  (t) => request('GET', '/mobile/translations/en'),
];
errors += await phase('reads', reads, (i) => reads_[i % reads_.length](tokens[i % tokens.length]));
agent.destroy();
console.log(errors === 0 ? 'all requests served' : `${errors} requests failed`);
process.exit(errors === 0 ? 0 : 1);
