// Client for bench/sandbox-analytics: signs in as the demo organizer and asks each analytics
// answer ROUNDS times per period, one request at a time, printing the median and the slowest
// time of each. No dependencies.
import fs from 'node:fs';
import http from 'node:http';

const [base, roundsArg, pidArg] = process.argv.slice(2);
const rounds = Number(roundsArg);
const api = `${base}/api/organizer/v1`;
const agent = new http.Agent({ keepAlive: true, maxSockets: 1 });

function request(method, path, { body, token } = {}) {
  return new Promise((resolve) => {
    const started = performance.now();
    const data = body === undefined ? undefined : JSON.stringify(body);
    const headers = { Accept: 'application/json' };
    if (data !== undefined) Object.assign(headers, { 'Content-Type': 'application/json', 'Content-Length': Buffer.byteLength(data) });
    if (token) headers.Authorization = `Bearer ${token}`;
    const req = http.request(`${api}${path}`, { method, headers, agent, timeout: 60000 }, (res) => {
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

const day = (offset) => new Date(Date.now() + offset * 86_400_000).toISOString().slice(0, 10);
const login = await request('POST', '/auth/login', { body: { email: 'demo@zentia.test', password: 'demo12345' } });
if (login.status !== 200) {
  console.log(`sign-in failed: ${login.status} ${login.text.slice(0, 200)}`);
  process.exit(1);
}
const token = JSON.parse(login.text).data.access_token;
const events = JSON.parse((await request('GET', '/events?per_page=100&sort=start_date', { token })).text).data;
const large = events.find((e) => e.name === 'Summer Sound Festival')?.uuid;

const asks = [];
for (const days of [7, 30, 90]) {
  const range = `start_date=${day(-(days - 1))}&end_date=${day(0)}`;
  asks.push([`sales ${days}d`, `/analytics/sales?${range}`]);
  asks.push([`popular ${days}d`, `/analytics/popular?${range}&sort=tickets`]);
  for (const g of ['source', 'source_medium', 'campaign', 'content']) asks.push([`utm ${g} ${days}d`, `/analytics/utm?${range}&group_by=${g}`]);
  asks.push([`conversion ${days}d`, `/analytics/conversion?${range}`]);
  if (large) {
    asks.push([`sales event ${days}d`, `/analytics/sales?${range}&event_uuid=${large}`]);
    asks.push([`conversion event ${days}d`, `/analytics/conversion?${range}&event_uuid=${large}`]);
  }
}

// The sandbox's own processor time (user + system, in 10 ms ticks), read from /proc: on a
// machine busy with other work the wall time of an answer says more about the machine.
const TICK_MS = 10;
function cpuTicks() {
  if (!pidArg) return null;
  const fields = fs.readFileSync(`/proc/${pidArg}/stat`, 'utf8').split(') ')[1].split(' ');
  return Number(fields[11]) + Number(fields[12]);
}

let failures = 0;
let slowest = 0;
let slowestCpu = 0;
for (const [name, path] of asks) {
  const times = [];
  const cpu = [];
  for (let i = 0; i < rounds; i += 1) {
    const before = cpuTicks();
    const res = await request('GET', path, { token });
    if (before !== null) cpu.push((cpuTicks() - before) * TICK_MS);
    if (res.status !== 200) {
      failures += 1;
      console.log(`${name}: status ${res.status}: ${res.text.slice(0, 200)}`);
      break;
    }
    times.push(res.ms);
  }
  if (times.length === 0) continue;
  times.sort((a, b) => a - b);
  cpu.sort((a, b) => a - b);
  slowest = Math.max(slowest, times.at(-1));
  const cpuMedian = cpu.length ? cpu[Math.floor(cpu.length / 2)] : null;
  if (cpuMedian !== null) slowestCpu = Math.max(slowestCpu, cpuMedian);
  const cpuText = cpuMedian === null ? '' : `, processor ${String(cpuMedian).padStart(5)} ms`;
  console.log(`${name.padEnd(26)} median ${times[Math.floor(times.length / 2)].toFixed(1).padStart(7)} ms, max ${times.at(-1).toFixed(1).padStart(7)} ms${cpuText}`);
}
agent.destroy();
console.log(`slowest analytics answer: ${slowest.toFixed(1)} ms (target under 200 ms at 200,000 orders)`);
if (pidArg) console.log(`most processor time of one answer (median): ${slowestCpu} ms`);
console.log(failures === 0 ? 'all answers served' : `${failures} answers failed`);
process.exit(failures === 0 ? 0 : 1);
