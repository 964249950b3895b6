// The page half of the bridge (src/bridge/bridge.js), loaded as the Host injects it and driven
// through a fake transport.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';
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

// A window with Qt's transport, as the renderer installs it.
function fakeWindow(origin) {
  const toHost = [];
  const listeners = {};
  const transport = { send: (d) => toHost.push(JSON.parse(d)), onmessage: null };
  const win = {
    location: { origin },
    qt: { webChannelTransport: transport },
    crypto: { getRandomValues: (a) => a.fill(7) },
    setTimeout: () => 1,
    clearTimeout: () => {},
    console: { error: () => {} },
    addEventListener: (type, fn) => (listeners[type] = fn),
  };
  // Qt delivers through whatever window.qt.webChannelTransport.onmessage is at that moment.
  const fromHost = (obj) => win.qt.webChannelTransport.onmessage({ data: JSON.stringify(obj) });
  return { win, toHost, fromHost, listeners };
}

// Stands in for qwebchannel.js: hands the transport and a fake endpoint to the ready callback.
function fakeWebChannel(posts, endpointReady) {
  return function QWebChannel(transport, ready) {
    const slots = [];
    const endpoint = {
      post: (token, text) => {
        posts.push({ token, message: JSON.parse(text) });
        transport.send(text);
      },
      deliver: { connect: (fn) => slots.push(fn) },
    };
    transport.onmessage = (m) => slots.forEach((fn) => fn(JSON.parse(m.data).text));
    endpointReady.push(() => ready({ objects: { zentiaBridge: endpoint } }));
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
  const { win, toHost, fromHost, listeners } = fakeWindow('zentia-app://app');
  const ctx = load();
  const posts = [];
  const ready = [];
  ctx.zentiaInstallBridge(win, options, fakeWebChannel(posts, ready));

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
  ready[0]();
  assert.equal(posts.length, 1);
  assert.equal(posts[0].token, 'tok-123');
  assert.equal(toHost.length, 1);
  const doc = posts[0].message.doc;
  fromHost({ text: JSON.stringify({ doc, kind: 'reply', id: 1, ok: true, data: null }) });
  assert.equal(await result, null);

  // A taken-over link click becomes an open_url invoke.
  let prevented = false;
  listeners.click({ ...linkClick({ href: 'https://a.example/', target: '_blank' }), preventDefault: () => (prevented = true) });
  assert.ok(prevented);
  assert.equal(posts[1].message.cmd, 'opener.open_url');
  assert.deepEqual(posts[1].message.args, { url: 'https://a.example/' });
});

test('install: a foreign page gets no bridge, and still no usable transport', () => {
  const { win } = fakeWindow('https://evil.example');
  const ctx = load();
  ctx.zentiaInstallBridge(win, options, fakeWebChannel([], []));
  assert.equal(win.__ZENTIA_BRIDGE__, undefined);
  assert.equal(win.qt.webChannelTransport.send, undefined);
});
