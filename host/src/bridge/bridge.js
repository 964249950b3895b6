// The page half of the Host bridge. The Host wraps this file, together with Qt's
// qwebchannel.js, into one closure that runs in the main frame before any page script, and
// calls zentiaInstallBridge(); nothing here is reachable from the page except the frozen
// bridge object. The file has no side effects of its own so tests can load it as it is.

/* exported zentiaCreateCore, zentiaInstallBridge */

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

function zentiaInstallBridge(win, options, QWebChannel) {
  'use strict';
  var qt = win.qt;
  var real = qt && qt.webChannelTransport;
  // Qt's renderer looks the transport up as window.qt.webChannelTransport for every message it
  // delivers, so `qt` cannot go away; the page keeps a stand-in that can receive but not send.
  var privateTransport = { onmessage: null, send: null };
  if (real) {
    var realSend = real.send;
    privateTransport.send = function (data) { realSend.call(real, data); };
    var relay = function (message) {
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
  var endpoint = null;
  var queue = [];
  var reportError = function (e) { win.console.error('zentia bridge:', e); };
  var core = zentiaCreateCore(function (text) {
    if (endpoint) endpoint.post(options.token, text);
    else queue.push(text);
  }, doc, reportError, {
    timeoutMs: options.invokeTimeoutMs,
    maxMessage: options.maxMessage,
    setTimeout: win.setTimeout.bind(win),
    clearTimeout: win.clearTimeout.bind(win),
    stringify: JSON.stringify,
  });

  new QWebChannel(privateTransport, function (channel) {
    endpoint = channel.objects[options.objectName];
    endpoint.deliver.connect(core.receive);
    queue.splice(0).forEach(function (text) { endpoint.post(options.token, text); });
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
    core.invoke('opener.open_url', { url: href }).catch(reportError);
  });
}
