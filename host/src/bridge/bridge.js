// The page half of the Host bridge. The Host wraps this file, together with Qt's
// qwebchannel.js, into one closure that runs in the main frame before any page script, and
// calls zentiaInstallBridge(); nothing here is reachable from the page except the frozen
// bridge object. The file has no side effects of its own so tests can load it as it is.

/* exported zentiaCreateCore, zentiaInstallBridge, zentiaMethodIndex */

// Invokes, callbacks and ordered channels over a text `send` function. `receive` takes the
// Host's messages. `doc` tags every message with this document's id. `limits` holds the
// invoke time-out, the largest message the Host takes, and the timer and JSON functions to
// use (copies taken before any page script ran).
function zentiaCreateCore(send, doc, reportError, limits) {
  'use strict';
  var stringify = limits.stringify;
  var callbacks = new Map();
  var pending = new Map();
  var nextCallback = 1;
  var nextInvoke = 1;

  function transformCallback(fn, once) {
    if (typeof fn !== 'function') throw new TypeError('callback must be a function');
    var id = nextCallback++;
    callbacks.set(id, once ? function (payload) { callbacks.delete(id); fn(payload); } : fn);
    return id;
  }

  function unregisterCallback(id) {
    callbacks.delete(id);
  }

  function hostError(message, code) {
    var error = new Error(message);
    error.code = code;
    return error;
  }

  // Every invoke settles: with the Host's reply, or with a time-out when the reply never comes
  // (a message the Host could not even read, a Host busy elsewhere).
  function invoke(cmd, args) {
    return new Promise(function (resolve, reject) {
      if (typeof cmd !== 'string' || cmd === '') throw new TypeError('command name must be a non-empty string');
      var id = nextInvoke++;
      // doc, kind and id come first: the Host reads them from the head of a message it refuses.
      var text = stringify({ doc: doc, kind: 'invoke', id: id, cmd: cmd, args: args === undefined ? {} : args });
      if (text.length > limits.maxMessage) {
        reject(hostError(cmd + ': the arguments are too large to send to the Host', 'invalid_message'));
        return;
      }
      var timer = limits.setTimeout(function () {
        if (!pending.delete(id)) return;
        reject(hostError(cmd + ': the Host did not answer within ' + limits.timeoutMs / 1000 + ' s', 'timeout'));
      }, limits.timeoutMs);
      pending.set(id, { resolve: resolve, reject: reject, timer: timer });
      try {
        send(text);
      } catch (e) {
        pending.delete(id);
        limits.clearTimeout(timer);
        throw e;
      }
    });
  }

  // Messages reach `onmessage` strictly in index order: early ones wait for the gap to fill.
  // The end marker carries the index after the last message; once it and every message
  // before it are in, the channel's callback is dropped.
  function channel(onmessage) {
    if (typeof onmessage !== 'function') throw new TypeError('channel handler must be a function');
    var next = 0;
    var held = new Map();
    var endIndex = -1;
    var id = transformCallback(function (packet) {
      if (!packet || typeof packet.index !== 'number' || packet.index < next) return;
      if (packet.end) endIndex = packet.index;
      else held.set(packet.index, packet.message);
      while (held.has(next)) {
        var message = held.get(next);
        held.delete(next);
        next++;
        try {
          onmessage(message);
        } catch (e) {
          reportError(e);
        }
      }
      if (endIndex !== -1 && next >= endIndex) unregisterCallback(id);
    });
    return id;
  }

  function receive(text) {
    var msg;
    try {
      msg = JSON.parse(text);
    } catch (e) {
      reportError(e);
      return;
    }
    if (!msg || msg.doc !== doc) return;
    if (msg.kind === 'reply') {
      var waiter = pending.get(msg.id);
      if (!waiter) return;
      pending.delete(msg.id);
      limits.clearTimeout(waiter.timer);
      if (msg.ok) {
        waiter.resolve(msg.data === undefined ? null : msg.data);
      } else {
        waiter.reject(hostError(typeof msg.message === 'string' ? msg.message : 'the Host refused the call', msg.code));
      }
    } else if (msg.kind === 'callback') {
      var fn = callbacks.get(msg.callback);
      if (!fn) return;
      try {
        fn(msg.payload);
      } catch (e) {
        reportError(e);
      }
    }
  }

  return {
    invoke: invoke,
    transformCallback: transformCallback,
    unregisterCallback: unregisterCallback,
    channel: channel,
    receive: receive,
    pendingCount: function () { return pending.size; },
    callbackCount: function () { return callbacks.size; },
  };
}

// Link clicks that leave the app: a main-button click without Command or Option on a link
// with an address and either target "_blank" or Ctrl/Shift held, to one of these protocols.
var ZENTIA_TAKEOVER_PROTOCOLS = ['http:', 'https:', 'mailto:', 'tel:', 'sms:'];

function zentiaLinkToTakeOver(event) {
  'use strict';
  if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) return null;
  var node = event.target;
  while (node && !(node.tagName && node.tagName.toUpperCase() === 'A' && node.hasAttribute('href'))) node = node.parentNode;
  if (!node) return null;
  var blank = (node.getAttribute('target') || '').toLowerCase() === '_blank';
  if (!blank && !event.ctrlKey && !event.shiftKey) return null;
  var href = node.href;
  var protocol;
  try {
    protocol = new URL(href).protocol;
  } catch (e) {
    return null;
  }
  return ZENTIA_TAKEOVER_PROTOCOLS.indexOf(protocol) === -1 ? null : href;
}

// Web channel message types (Qt's QWebChannel protocol) the bridge reads or writes itself.
var ZENTIA_CHANNEL_INVOKE = 6;
var ZENTIA_CHANNEL_RESPONSE = 10;

// The index of `methodName` in the init answer's description of `objectName`, or -1.
function zentiaMethodIndex(initData, objectName, methodName) {
  'use strict';
  var object = initData && initData[objectName];
  var methods = object && object.methods;
  if (!methods || typeof methods.length !== 'number') return -1;
  for (var i = 0; i < methods.length; i++) {
    var m = methods[i];
    if (m && m[0] === methodName && typeof m[1] === 'number') return m[1];
  }
  return -1;
}

function zentiaInstallBridge(win, options, QWebChannel) {
  'use strict';
  var qt = win.qt;
  var real = qt && qt.webChannelTransport;
  // Everything on the token's way to the Host is taken now, before any page script runs: the
  // page may later replace JSON, the prototypes and the transport, and must never see it.
  var stringify = JSON.stringify;
  var parse = JSON.parse;
  var hostSend = null;
  // Qt's renderer looks the transport up as window.qt.webChannelTransport for every message it
  // delivers, so `qt` cannot go away; the page keeps a stand-in that can receive but not send.
  var privateTransport = { onmessage: null, send: null };
  // post() goes out as a hand-built invoke message, not through qwebchannel.js's object proxy
  // (which uses page-reachable prototypes); its method index comes from the init answer.
  var postIndex = -1;
  var nextPostId = -1;
  if (real) {
    hostSend = real.send.bind(real);
    privateTransport.send = function (data) { hostSend(data); };
    var relay = function (message) {
      var msg = null;
      try {
        msg = parse(message.data);
      } catch (e) {
        /* qwebchannel.js reports what it cannot read */
      }
      if (msg && msg.type === ZENTIA_CHANNEL_RESPONSE) {
        // Answers to the bridge's own posts carry negative ids qwebchannel.js never issues.
        if (typeof msg.id === 'number' && msg.id < 0) return;
        if (postIndex === -1) postIndex = zentiaMethodIndex(msg.data, options.objectName, 'post');
      }
      if (privateTransport.onmessage) privateTransport.onmessage(message);
    };
    var standIn = Object.freeze(Object.create(null, { onmessage: { get: function () { return relay; } } }));
    try {
      Object.defineProperty(win, 'qt', {
        value: Object.freeze(Object.create(null, { webChannelTransport: { value: standIn } })),
        enumerable: false,
        writable: false,
        configurable: false,
      });
    } catch (e) {
      /* already locked by an earlier run in this document */
    }
  }
  if (!real || !win.location || win.location.origin !== options.appOrigin) return;

  var doc = (function () {
    var bytes = new Uint8Array(16);
    win.crypto.getRandomValues(bytes);
    return Array.prototype.map.call(bytes, function (b) { return (b + 256).toString(16).slice(1); }).join('');
  })();
  // String concatenation of primitives and stringify of plain strings call nothing the page
  // can replace (a string's toJSON is never looked up).
  var postHead = '{"type":' + ZENTIA_CHANNEL_INVOKE + ',"object":' + stringify(options.objectName) + ',"method":';
  var postArgs = ',"args":[' + stringify(options.token) + ',';
  function post(text) {
    var id = nextPostId--;
    hostSend(postHead + postIndex + postArgs + stringify(text) + '],"id":' + id + '}');
  }
  // Invokes wait until the reply signal is connected; a plain counter, not push().
  var connected = false;
  var queue = [];
  var queued = 0;
  var reportError = function (e) { win.console.error('zentia bridge:', e); };
  var core = zentiaCreateCore(function (text) {
    if (connected) post(text);
    else queue[queued++] = text;
  }, doc, reportError, {
    timeoutMs: options.invokeTimeoutMs,
    maxMessage: options.maxMessage,
    setTimeout: win.setTimeout.bind(win),
    clearTimeout: win.clearTimeout.bind(win),
    stringify: stringify,
  });

  new QWebChannel(privateTransport, function (channel) {
    channel.objects[options.objectName].deliver.connect(core.receive);
    if (postIndex === -1) {
      reportError(new Error('the Host did not describe ' + options.objectName + '.post; invokes cannot be sent'));
      return;
    }
    connected = true;
    for (var i = 0; i < queued; i++) post(queue[i]);
    queue = null;
  });

  var bridge = Object.freeze({
    invoke: core.invoke,
    transformCallback: core.transformCallback,
    unregisterCallback: core.unregisterCallback,
    channel: core.channel,
  });
  Object.defineProperty(win, options.globalName, { value: bridge, enumerable: false, writable: false, configurable: false });

  win.addEventListener('click', function (event) {
    var href = zentiaLinkToTakeOver(event);
    if (!href) return;
    event.preventDefault();
    // No caller waits for this invoke, so a failure is told as the Host tells its own.
    core.invoke('opener.open_url', { url: href }).catch(function (e) {
      reportError(e);
      core.invoke('event.emit', { event: 'opener-failed', payload: { url: href } }).catch(reportError);
    });
  });
}
