// The page half of the bridge (src/bridge/bridge.js), loaded as the Host injects it and driven
// through a fake transport.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';
import { inspect } from 'node:util';
import vm from 'node:vm';

const source = readFileSync(new URL('../src/bridge/bridge.js', import.meta.url), 'utf8');

function load(globals = {}) {
  const context = vm.createContext({ URL, Map, Promise, JSON, ...globals });
  vm.runInContext(source, context);
  return context;
}

// Timers the test moves by hand.
function manualTimers() {
  let now = 0;
  const due = new Map();
  let next = 1;
  return {
    setTimeout: (fn, ms) => (due.set(next, { at: now + ms, fn }), next++),
    clearTimeout: (id) => due.delete(id),
    advance(ms) {
      now += ms;
      for (const [id, t] of [...due]) if (t.at <= now) (due.delete(id), t.fn());
    },
    pending: () => due.size,
  };
}

function makeCore(limits = {}) {
  const sent = [];
  const errors = [];
  const timers = manualTimers();
  const ctx = load();
  const core = ctx.zentiaCreateCore((t) => sent.push(JSON.parse(t)), 'doc-a', (e) => errors.push(e), {
    timeoutMs: 1000,
    maxMessage: 4096,
    setTimeout: timers.setTimeout,
    clearTimeout: timers.clearTimeout,
    stringify: JSON.stringify,
    ...limits,
  });
  const deliver = (msg) => core.receive(JSON.stringify({ doc: 'doc-a', ...msg }));
  return { core, sent, errors, deliver, timers };
}

test('an invoke the Host never answers rejects after the time-out; a late reply is ignored', async () => {
  const { core, sent, deliver, timers } = makeCore();
  const answered = core.invoke('update.check');
  const lost = core.invoke('opener.open_url', { url: 'https://a.example/' });
  deliver({ kind: 'reply', id: 1, ok: true, data: null });
  assert.equal(await answered, null);
  assert.equal(timers.pending(), 1, 'the answered invoke cleared its timer');
  timers.advance(999);
  assert.equal(core.pendingCount(), 1);
  timers.advance(1);
  await assert.rejects(lost, (e) => e.code === 'timeout' && /opener\.open_url/.test(e.message));
  assert.equal(core.pendingCount(), 0);
  deliver({ kind: 'reply', id: 2, ok: true, data: 'late' });
  assert.equal(sent.length, 2);
});

test('an invoke too large for the Host rejects at once and sends nothing', async () => {
  const { core, sent, timers } = makeCore();
  await assert.rejects(core.invoke('event.emit', { event: 'x', payload: 'a'.repeat(5000) }), { code: 'invalid_message' });
  assert.equal(sent.length, 0);
  assert.equal(core.pendingCount(), 0);
  assert.equal(timers.pending(), 0);
});

test('invokes resolve and reject by id, in any reply order, and ignore other documents', async () => {
  const { core, sent, deliver } = makeCore();
  const first = core.invoke('update.check', { headers: [] });
  const second = core.invoke('opener.open_url', { url: 'file:///x' });
  assert.deepEqual(
    sent.map((m) => [m.doc, m.kind, m.id, m.cmd]),
    [
      ['doc-a', 'invoke', 1, 'update.check'],
      ['doc-a', 'invoke', 2, 'opener.open_url'],
    ],
  );
  core.receive(JSON.stringify({ doc: 'doc-b', kind: 'reply', id: 2, ok: true, data: 'stale' }));
  deliver({ kind: 'reply', id: 2, ok: false, code: 'permission_denied', message: 'not allowed to open file:' });
  deliver({ kind: 'reply', id: 1, ok: true, data: null });
  assert.equal(await first, null);
  await assert.rejects(second, (e) => e.message === 'not allowed to open file:' && e.code === 'permission_denied');
  assert.equal(core.pendingCount(), 0);
  assert.deepEqual(sent[0].args, { headers: [] });
  await assert.rejects(core.invoke(''), { name: 'TypeError' });
});

test('callbacks run until unregistered; once-callbacks run once', () => {
  const { core, deliver } = makeCore();
  const seen = [];
  const many = core.transformCallback((p) => seen.push(['many', p]));
  const once = core.transformCallback((p) => seen.push(['once', p]), true);
  deliver({ kind: 'callback', callback: many, payload: 1 });
  deliver({ kind: 'callback', callback: once, payload: 2 });
  deliver({ kind: 'callback', callback: once, payload: 3 });
  core.unregisterCallback(many);
  deliver({ kind: 'callback', callback: many, payload: 4 });
  assert.deepEqual(seen, [
    ['many', 1],
    ['once', 2],
  ]);
  assert.equal(core.callbackCount(), 0);
});

test('channels deliver strictly in index order and unregister after the end', () => {
  const cases = [
    { name: 'in order', arrivals: [0, 1, 2, 'end3'] },
    { name: 'reversed', arrivals: [2, 1, 0, 'end3'] },
    { name: 'end first', arrivals: ['end3', 1, 0, 2] },
    { name: 'end before the gap fills', arrivals: [0, 2, 'end3', 1] },
    { name: 'duplicates ignored', arrivals: [0, 0, 1, 1, 2, 'end3', 2] },
    { name: 'empty stream', arrivals: ['end0'], expected: [] },
  ];
  for (const c of cases) {
    const { core, deliver } = makeCore();
    const got = [];
    const id = core.channel((m) => got.push(m));
    const before = core.callbackCount();
    for (const a of c.arrivals) {
      const packet = typeof a === 'number' ? { index: a, message: `m${a}` } : { index: Number(a.slice(3)), end: true };
      deliver({ kind: 'callback', callback: id, payload: packet });
    }
    assert.deepEqual(got, c.expected ?? ['m0', 'm1', 'm2'], c.name);
    assert.equal(core.callbackCount(), before - 1, `${c.name}: callback unregistered`);
  }
});

test('a channel holds early messages and stays registered while a gap remains', () => {
  const { core, deliver } = makeCore();
  const got = [];
  const id = core.channel((m) => got.push(m));
  deliver({ kind: 'callback', callback: id, payload: { index: 1, message: 'b' } });
  deliver({ kind: 'callback', callback: id, payload: { index: 2, end: true } });
  assert.deepEqual(got, []);
  assert.equal(core.callbackCount(), 1);
  deliver({ kind: 'callback', callback: id, payload: { index: 0, message: 'a' } });
  assert.deepEqual(got, ['a', 'b']);
  assert.equal(core.callbackCount(), 0);
});

test('a throwing handler is reported and does not stop later messages', () => {
  const { core, errors, deliver } = makeCore();
  const got = [];
  const id = core.channel((m) => {
    if (m === 'bad') throw new Error('boom');
    got.push(m);
  });
  deliver({ kind: 'callback', callback: id, payload: { index: 0, message: 'bad' } });
  deliver({ kind: 'callback', callback: id, payload: { index: 1, message: 'good' } });
  assert.deepEqual(got, ['good']);
  assert.equal(errors.length, 1);
});

function linkClick({ href, target, button = 0, ctrlKey = false, shiftKey = false, metaKey = false, altKey = false, defaultPrevented = false }) {
  const anchor = {
    tagName: 'A',
    href,
    hasAttribute: (n) => n === 'href' && href !== undefined,
    getAttribute: (n) => (n === 'target' ? (target ?? null) : null),
    parentNode: null,
  };
  const inner = { tagName: 'SPAN', hasAttribute: () => false, parentNode: anchor };
  return { target: inner, button, ctrlKey, shiftKey, metaKey, altKey, defaultPrevented };
}

test('link takeover: which clicks go to the system', () => {
  const ctx = load();
  const cases = [
    { name: '_blank https', click: { href: 'https://a.example/x', target: '_blank' }, taken: true },
    { name: '_BLANK upper case', click: { href: 'https://a.example/x', target: '_BLANK' }, taken: true },
    { name: 'ctrl-click http', click: { href: 'http://a.example/', ctrlKey: true }, taken: true },
    { name: 'shift-click mailto', click: { href: 'mailto:a@b.c', shiftKey: true }, taken: true },
    { name: '_blank tel', click: { href: 'tel:+381', target: '_blank' }, taken: true },
    { name: '_blank sms', click: { href: 'sms:+381', target: '_blank' }, taken: true },
    { name: 'plain click stays with the page', click: { href: 'https://a.example/' }, taken: false },
    { name: 'file link', click: { href: 'file:///etc/passwd', target: '_blank' }, taken: false },
    { name: 'app link in new window', click: { href: 'zentia-app://app/events', target: '_blank' }, taken: false },
    { name: 'middle button', click: { href: 'https://a.example/', target: '_blank', button: 1 }, taken: false },
    { name: 'command key', click: { href: 'https://a.example/', target: '_blank', metaKey: true }, taken: false },
    { name: 'option key', click: { href: 'https://a.example/', target: '_blank', altKey: true }, taken: false },
    { name: 'page handled it', click: { href: 'https://a.example/', target: '_blank', defaultPrevented: true }, taken: false },
    { name: 'anchor without href', click: { href: undefined, target: '_blank' }, taken: false },
  ];
  for (const c of cases) {
    const href = ctx.zentiaLinkToTakeOver(linkClick(c.click));
    assert.equal(href, c.taken ? c.click.href : null, c.name);
  }
});

// A window with Qt's transport, as the renderer installs it, and a Host that speaks the web
// channel protocol: it answers init with the endpoint's description, takes post() invokes and
// sends deliver() signals.
const POST_INDEX = 5;
const DELIVER_INDEX = 6;

function fakeWindow(origin, { initAnswer } = {}) {
  const posts = [];
  const frames = [];
  const listeners = {};
  const fromHost = (obj) => win.qt.webChannelTransport.onmessage({ data: JSON.stringify(obj) });
  const transport = {
    send: (d) => {
      const msg = JSON.parse(d);
      frames.push(msg);
      if (msg.type === 3) {
        const methods = [['deleteLater', 2], ['post', POST_INDEX], ['post(QString,QString)', POST_INDEX]];
        fromHost(initAnswer ?? { type: 10, id: msg.id, data: { zentiaBridge: { methods, signals: [['deliver', DELIVER_INDEX]], properties: [], enums: {} } } });
      } else if (msg.type === 6 && msg.object === 'zentiaBridge' && msg.method === POST_INDEX) {
        posts.push({ token: msg.args[0], message: JSON.parse(msg.args[1]) });
        fromHost({ type: 10, id: msg.id, data: null });
      }
    },
    onmessage: null,
  };
  const win = {
    location: { origin },
    qt: { webChannelTransport: transport },
    crypto: { getRandomValues: (a) => a.fill(7) },
    setTimeout: () => 1,
    clearTimeout: () => {},
    console: { error: (...a) => errors.push(a) },
    addEventListener: (type, fn) => (listeners[type] = fn),
  };
  const errors = [];
  // Qt delivers through whatever window.qt.webChannelTransport.onmessage is at that moment.
  const deliver = (obj) => fromHost({ type: 1, object: 'zentiaBridge', signal: DELIVER_INDEX, args: [JSON.stringify(obj)] });
  return { win, transport, posts, frames, deliver, listeners, errors };
}

// Stands in for qwebchannel.js: sends init, hands the endpoint to the ready callback once the
// answer is in, routes deliver() signals, and fails on any response it did not ask for (as
// the real one does).
function fakeWebChannel(readyGate = (go) => go()) {
  return function QWebChannel(transport, ready) {
    const slots = [];
    transport.onmessage = (m) => {
      const msg = JSON.parse(m.data);
      if (msg.type === 10) {
        if (msg.id !== 0) throw new Error(`response to an unknown call ${msg.id}`);
        readyGate(() => ready({ objects: { zentiaBridge: { deliver: { connect: (fn) => slots.push(fn) } } } }));
      } else if (msg.type === 1 && msg.signal === DELIVER_INDEX) {
        slots.forEach((fn) => fn(msg.args[0]));
      }
    };
    transport.send(JSON.stringify({ type: 3, id: 0 }));
  };
}

const options = {
  token: 'tok-123',
  appOrigin: 'zentia-app://app',
  globalName: '__ZENTIA_BRIDGE__',
  objectName: 'zentiaBridge',
  invokeTimeoutMs: 1000,
  maxMessage: 4096,
};

test('install: one frozen bridge global, qt disarmed, invokes queued until the channel is up', async () => {
  const { win, posts, deliver, listeners } = fakeWindow('zentia-app://app');
  const ctx = load();
  let go;
  ctx.zentiaInstallBridge(win, options, fakeWebChannel((g) => (go = g)));

  const bridge = win.__ZENTIA_BRIDGE__;
  assert.ok(bridge && Object.isFrozen(bridge));
  assert.deepEqual(Object.keys(bridge).sort(), ['channel', 'invoke', 'transformCallback', 'unregisterCallback']);
  assert.equal(Object.getOwnPropertyDescriptor(win, '__ZENTIA_BRIDGE__').writable, false);
  assert.equal(win.qt.webChannelTransport.send, undefined, 'the page cannot reach the transport');
  assert.equal(Object.getOwnPropertyDescriptor(win, 'qt').enumerable, false);
  assert.throws(() => {
    'use strict';
    win.qt = {};
  });

  const result = bridge.invoke('update.check');
  assert.equal(posts.length, 0, 'held until the channel is ready');
  go();
  assert.equal(posts.length, 1);
  assert.equal(posts[0].token, 'tok-123');
  const doc = posts[0].message.doc;
  deliver({ doc, kind: 'reply', id: 1, ok: true, data: null });
  assert.equal(await result, null);

  // A taken-over link click becomes an open_url invoke.
  let prevented = false;
  listeners.click({ ...linkClick({ href: 'https://a.example/', target: '_blank' }), preventDefault: () => (prevented = true) });
  assert.ok(prevented);
  assert.equal(posts[1].message.cmd, 'opener.open_url');
  assert.deepEqual(posts[1].message.args, { url: 'https://a.example/' });

  // Nothing waits on that invoke: when the Host could not open the link, the page is told.
  deliver({ doc, kind: 'reply', id: 2, ok: false, code: 'service_failed', message: 'the system could not open it' });
  await new Promise((r) => setImmediate(r));
  assert.equal(posts[2].message.cmd, 'event.emit');
  assert.deepEqual(posts[2].message.args, { event: 'opener-failed', payload: { url: 'https://a.example/' } });
});

test('install: a page that replaces JSON, the prototypes and the transport never sees the token', async () => {
  const { win, transport, posts, deliver } = fakeWindow('zentia-app://app');
  // The page's own realm, with its own built-ins to tamper with.
  const seen = [];
  const ctx = vm.createContext({ URL, __note: (v) => seen.push(inspect(v, { depth: 6, getters: false })) });
  vm.runInContext(source, ctx);
  // Qt's transport lives in the page's realm, so its send inherits the page's Function.prototype.
  const pageTransport = vm.runInContext('(function (send) { return { send: function (d) { send(d); }, onmessage: null }; })', ctx)(transport.send);
  win.qt.webChannelTransport = pageTransport;
  let go;
  ctx.zentiaInstallBridge(win, options, fakeWebChannel((g) => (go = g)));
  const early = win.__ZENTIA_BRIDGE__.invoke('update.check', { n: 1 });

  vm.runInContext(
    `(function () {
      var stringify = JSON.stringify, parse = JSON.parse, push = Array.prototype.push;
      var has = Object.prototype.hasOwnProperty, call = Function.prototype.call, apply = Function.prototype.apply;
      JSON.stringify = function (v, r, s) { __note(v); return stringify(v, r, s); };
      JSON.parse = function (t, r) { __note(t); return parse(t, r); };
      Array.prototype.push = function (x) { __note(this); __note(x); this[this.length] = x; return this.length; };
      Object.prototype.hasOwnProperty = function (k) { __note(this); return k in this; };
      Function.prototype.call = function (self, a, b) { __note(a); __note(b); return 0; };
      Function.prototype.apply = function (self, args) { __note(args); return 0; };
      Function.prototype.bind = function (self) { __note(self); return function (a) { __note(a); }; };
      Object.defineProperty(Object.prototype, 'toJSON', { get: function () { __note(this); }, configurable: true });
      Object.defineProperty(String.prototype, 'toJSON', { get: function () { __note(String(this)); }, configurable: true });
      Object.defineProperty(Array.prototype, 'toJSON', { get: function () { __note(this); }, configurable: true });
    })();`,
    ctx,
  );
  pageTransport.send = (d) => seen.push(d);

  go();
  const late = win.__ZENTIA_BRIDGE__.invoke('update.check', { n: 2 });
  assert.deepEqual(
    posts.map((p) => [p.token, p.message.id, p.message.args.n]),
    [
      ['tok-123', 1, 1],
      ['tok-123', 2, 2],
    ],
  );
  const doc = posts[0].message.doc;
  deliver({ doc, kind: 'reply', id: 1, ok: true, data: 'one' });
  deliver({ doc, kind: 'reply', id: 2, ok: true, data: 'two' });
  assert.equal(await early, 'one');
  assert.equal(await late, 'two');
  assert.ok(seen.length > 0, 'the page hooks did run');
  assert.deepEqual(
    seen.filter((s) => s.includes('tok-123')),
    [],
  );
});

test('install: without post in the init answer, invokes are not sent and the failure is logged', () => {
  const { win, posts, errors } = fakeWindow('zentia-app://app', { initAnswer: { type: 10, id: 0, data: { other: { methods: [] } } } });
  load().zentiaInstallBridge(win, options, fakeWebChannel());
  win.__ZENTIA_BRIDGE__.invoke('update.check');
  assert.equal(posts.length, 0);
  assert.match(String(errors[0]?.[1]), /zentiaBridge\.post/);
});

test('install: a foreign page gets no bridge, and still no usable transport', () => {
  const { win } = fakeWindow('https://evil.example');
  const ctx = load();
  ctx.zentiaInstallBridge(win, options, fakeWebChannel());
  assert.equal(win.__ZENTIA_BRIDGE__, undefined);
  assert.equal(win.qt.webChannelTransport.send, undefined);
});
