import { expect, test, type Page } from '@playwright/test';
import fs from 'node:fs';
import http from 'node:http';
import type { AddressInfo } from 'node:net';
import path from 'node:path';
import { desktopBundle } from '../support/uiBundle';
import { runScriptInPage } from '../support/pageScript';
import { launchHost, makeHostUser, runHostToExit, type HostUser, type RunningHost } from '../support/host';
import { openerRecord } from '../support/recorder';

// The page-side helpers as a classic script defining `ZentiaDesktop`; see support/desktopBundle.
declare const ZentiaDesktop: typeof import('../../ui/core/desktop/index');
type BridgeWindow = Window & {
  __ZENTIA_BRIDGE__: { invoke(cmd: string, args?: object): Promise<unknown> };
  qt?: { webChannelTransport?: { send?: unknown } };
};

const EVENTS_LOG = { QT_LOGGING_RULES: 'zentia.bridge.events.debug=true' };

let user: HostUser;
let host: RunningHost | undefined;
test.beforeEach(() => {
  user = makeHostUser();
});
test.afterEach(async () => {
  if (host) expect(await host.quit()).toBe(0);
  host = undefined;
  user.remove();
});

async function appPage(env: NodeJS.ProcessEnv = {}): Promise<Page> {
  host = await launchHost(user, [], env);
  const { page } = host;
  await expect(page).toHaveTitle('Zentia');
  await page.waitForFunction(() => '__ZENTIA_BRIDGE__' in window);
  return page;
}

// How many page listeners the Host holds for the new-deep-link event, from its own log.
function deepLinkListeners(): number | undefined {
  const counts = [...host!.output().matchAll(/listeners of deep-link:\/\/new-url (\d+)/g)];
  return counts.length ? Number(counts[counts.length - 1]![1]) : undefined;
}

// A foreign web server on 127.0.0.1 whose page pokes at Qt's transport.
async function foreignServer() {
  const server = http.createServer((_req, res) => {
    res.writeHead(200, { 'content-type': 'text/html' });
    res.end('<!doctype html><title>foreign</title><p>foreign</p>');
  });
  await new Promise<void>((r) => server.listen(0, '127.0.0.1', r));
  const url = `http://127.0.0.1:${(server.address() as AddressInfo).port}/`;
  return { url, close: () => new Promise<void>((r) => server.close(() => r())) };
}

test('an invoke from the app page works; from a foreign frame or page nothing gets through', async () => {
  const opened = openerRecord(user.home);
  const foreign = await foreignServer();
  try {
    const page = await appPage(opened.env);

    expect(await page.evaluate(() => (window as unknown as BridgeWindow).__ZENTIA_BRIDGE__.invoke('update.check', {}))).toBeNull();
    await page.evaluate(() =>
      (window as unknown as BridgeWindow).__ZENTIA_BRIDGE__.invoke('opener.open_url', { url: 'https://zentia.example/from-app' }),
    );
    const refused = await page.evaluate(() =>
      (window as unknown as BridgeWindow).__ZENTIA_BRIDGE__.invoke('opener.open_path', { path: '/etc' }).then(
        () => 'resolved',
        (e: Error & { code?: string }) => [e.code, e.message],
      ),
    );
    expect(refused).toEqual(['permission_denied', 'opener.open_path not allowed by the permission set']);
    const unknown = await page.evaluate(() =>
      (window as unknown as BridgeWindow).__ZENTIA_BRIDGE__.invoke('fs.read_file', {}).catch((e: Error & { code?: string }) => e.code),
    );
    expect(unknown).toBe('unknown_command');

    // Nothing of the bridge leaks besides the one object, and Qt's transport cannot send.
    const globals = await page.evaluate(() => ({
      send: typeof (window as unknown as BridgeWindow).qt?.webChannelTransport?.send,
      qwebchannel: typeof (window as unknown as Record<string, unknown>).QWebChannel,
      enumerable: Object.keys(window).filter((k) => /zentia|^qt$|webchannel/i.test(k)),
      bridgeWritable: Object.getOwnPropertyDescriptor(window, '__ZENTIA_BRIDGE__')?.writable,
    }));
    expect(globals).toEqual({ send: 'undefined', qwebchannel: 'undefined', enumerable: [], bridgeWritable: false });

    // A cross-origin frame gets no bridge; whatever it sends over a transport it finds is dropped.
    // The page's security policy refuses frames altogether; it is lifted here (as DevTools can)
    // so that the Host's own defence is what the frame meets.
    const devtools = await page.context().newCDPSession(page);
    await devtools.send('Page.setBypassCSP', { enabled: true });
    await page.reload();
    await page.waitForFunction(() => '__ZENTIA_BRIDGE__' in window);
    await page.evaluate((src) => {
      const frame = document.createElement('iframe');
      frame.src = src;
      document.body.appendChild(frame);
    }, foreign.url);
    await expect.poll(() => page.frames().some((f) => f.url() === foreign.url)).toBe(true);
    const frame = page.frames().find((f) => f.url() === foreign.url)!;
    const fromFrame = await frame.evaluate(async () => {
      const w = window as unknown as Record<string, unknown> & { qt?: { webChannelTransport?: { send(d: string): void; onmessage?: unknown } } };
      const transport = w.qt?.webChannelTransport;
      if (transport && typeof transport.send === 'function') {
        transport.onmessage = () => undefined;
        transport.send(JSON.stringify({ type: 3, id: 0 }));
        for (let method = 0; method < 16; method++) {
          const forged = JSON.stringify({ doc: 'frame', kind: 'invoke', id: 1, cmd: 'opener.open_url', args: { url: 'https://zentia.example/from-frame' } });
          transport.send(JSON.stringify({ type: 6, object: 'zentiaBridge', method, args: ['guess', forged], id: method + 1 }));
        }
        await new Promise((r) => setTimeout(r, 500));
      }
      return { bridge: '__ZENTIA_BRIDGE__' in w };
    });
    expect(fromFrame.bridge).toBe(false);

    // The main frame cannot become a foreign page: the address goes to the system instead.
    await expect(page).toHaveURL('zentia-app://app/login');
    const before = page.url();
    await page.evaluate((href) => {
      location.href = href;
    }, `${foreign.url}page`);
    await expect.poll(opened.urls).toContain(`${foreign.url}page`);
    expect(page.url()).toBe(before);
    expect(await page.evaluate(() => '__ZENTIA_BRIDGE__' in window)).toBe(true);

    expect(opened.urls()).toEqual(['https://zentia.example/from-app', `${foreign.url}page`]);
  } finally {
    await foreign.close();
  }
});

test('a page that replaces JSON and the prototypes still invokes, and never sees the bridge token', async () => {
  const page = await appPage();
  const outcome = await page.evaluate(async () => {
    const seen: string[] = [];
    const stringify = JSON.stringify;
    const note = (v: unknown) => {
      try {
        seen[seen.length] = typeof v === 'string' ? v : String(stringify(v));
      } catch {
        /* not serialisable: nothing to read */
      }
    };
    const push = Array.prototype.push;
    const has = Object.prototype.hasOwnProperty;
    JSON.stringify = function (this: unknown, ...a: Parameters<typeof stringify>) {
      note(a[0]);
      return stringify.apply(JSON, a);
    } as typeof stringify;
    Array.prototype.push = function (this: unknown[], ...items: unknown[]) {
      items.forEach(note);
      return push.apply(this, items);
    };
    Object.prototype.hasOwnProperty = function (this: object, key: PropertyKey) {
      note(this);
      return has.call(this, key);
    };
    const bridge = (window as unknown as BridgeWindow).__ZENTIA_BRIDGE__;
    const answers = [await bridge.invoke('update.check', {}), await bridge.invoke('update.check', {})];
    // The token is 64 hex digits; nothing the page's replacements were handed may hold one.
    return { answers, tokenLike: seen.filter((s) => /[0-9a-f]{64}/.test(s)) };
  });
  expect(outcome).toEqual({ answers: [null, null], tokenLike: [] });
});

test('links and new windows to web addresses open in the system browser; file links are left alone', async () => {
  const opened = openerRecord(user.home);
  const page = await appPage(opened.env);
  // A guest lands on the sign-in route; the router may still be on its way there.
  await expect(page).toHaveURL('zentia-app://app/login');
  const start = page.url();
  await page.evaluate(() => {
    document.body.insertAdjacentHTML(
      'beforeend',
      '<div style="position:fixed;top:0;left:0;z-index:99999;background:#fff">' +
        '<a id="web" href="https://zentia.example/e/7" target="_blank">web</a> ' +
        '<a id="file" href="file:///etc/hostname" target="_blank">file</a></div>',
    );
  });

  await page.click('#web', { noWaitAfter: true });
  await expect.poll(opened.urls).toEqual(['https://zentia.example/e/7']);
  await page.click('#file', { noWaitAfter: true });

  // The helper, as screens call it: SMS is allowed, local paths are not.
  await runScriptInPage(page, desktopBundle());
  await page.evaluate(() => ZentiaDesktop.openInSystemBrowser('sms:+381601234567?body=Hi'));
  const local = await page.evaluate(() => ZentiaDesktop.openInSystemBrowser('file:///etc/passwd').catch((e: Error) => e.message));
  expect(local).toMatch(/not allowed to open file:/);

  expect(opened.urls()).toEqual(['https://zentia.example/e/7', 'sms:+381601234567?body=Hi']);
  expect(page.url()).toBe(start);
  expect(host!.browser.contexts()[0]!.pages()).toHaveLength(1);

  // A window.open from a click goes to the system browser. Last: over CDP to Chromium 102,
  // Playwright loses the page once a popup target comes and goes, so only the record and the
  // live process are checked after it.
  await page.evaluate(() => {
    const button = document.createElement('button');
    button.id = 'popup';
    button.textContent = 'popup';
    button.style.cssText = 'position:fixed;top:40px;left:0;z-index:99999';
    button.onclick = () => void window.open('https://zentia.example/popup');
    document.body.appendChild(button);
  });
  // The click may never report back: the page's target can go with the popup's.
  await page.click('#popup', { noWaitAfter: true, timeout: 5000 }).catch(() => undefined);
  await expect.poll(opened.urls).toEqual(['https://zentia.example/e/7', 'sms:+381601234567?body=Hi', 'https://zentia.example/popup']);
  expect(host!.proc.exitCode).toBeNull();
});

test('a window.open that no click asked for opens nothing', async () => {
  const opened = openerRecord(user.home);
  const page = await appPage(opened.env);
  // Playwright evaluates as a user gesture, and a page stays activated for some seconds after
  // one; the window opens once that has run out.
  await page.evaluate(() => void setTimeout(() => window.open('https://zentia.example/unasked'), 7000));
  await expect.poll(() => host!.output(), { timeout: 20_000 }).toMatch(/ignored a new window for "https:" \(no user gesture\)/);
  expect(opened.urls()).toEqual([]);
  expect(host!.proc.exitCode).toBeNull();
});

test('a link nothing could open is reported to the page', async () => {
  // A record "file" that is a folder: the test build's opener cannot write it, as if no
  // browser could be started.
  const page = await appPage({ ZENTIA_OPENER_RECORD: user.home });
  await page.evaluate(() => {
    const w = window as unknown as BridgeWindow & { __failed: unknown[] };
    const bridge = w.__ZENTIA_BRIDGE__ as BridgeWindow['__ZENTIA_BRIDGE__'] & { transformCallback(fn: (p: unknown) => void): number };
    w.__failed = [];
    const handler = bridge.transformCallback((e) => w.__failed.push((e as { payload: unknown }).payload));
    return bridge.invoke('event.listen', { event: 'opener-failed', target: 'any', handler });
  });
  await page.evaluate(() => {
    document.body.insertAdjacentHTML(
      'beforeend',
      '<div style="position:fixed;top:0;left:0;z-index:99999;background:#fff">' +
        '<a id="plain" href="https://zentia.example/plain">plain</a></div>',
    );
  });
  const failed = () => page.evaluate(() => (window as unknown as { __failed: Array<{ url: string }> }).__failed.map((p) => p.url));

  // A plain link: the Host takes the navigation and hands it to the opener itself.
  await page.click('#plain', { noWaitAfter: true });
  await expect.poll(failed).toEqual(['https://zentia.example/plain']);
  expect(page.url()).toMatch(/^zentia-app:\/\/app\//);
});

test('a script cannot take the main frame away from the app: it comes back to its route', async () => {
  const page = await appPage();
  await page.waitForTimeout(500);
  await page.evaluate(() => history.pushState(null, '', `${location.pathname}${location.search}#kept`));
  const route = page.url();
  expect(route).toMatch(/^zentia-app:\/\/app\/.*#kept$/);
  const ways = ['location to about:blank', 'location.replace to about:blank', 'window.open into the same frame', 'about:srcdoc', 'data page'];
  for (const name of ways) {
    await page.evaluate((way) => {
      const leave: Record<string, () => void> = {
        'location to about:blank': () => void (location.href = 'about:blank'),
        'location.replace to about:blank': () => location.replace('about:blank'),
        'window.open into the same frame': () => void window.open('about:blank', '_self'),
        'about:srcdoc': () => void (location.href = 'about:srcdoc'),
        'data page': () => void (location.href = 'data:text/html,<title>gone</title>'),
      };
      setTimeout(leave[way]!, 0);
    }, name);
    await page.waitForTimeout(300);
    await expect.poll(() => page.url(), { message: name }).toBe(route);
    await expect(page, name).toHaveTitle('Zentia');
    await page.waitForFunction(() => '__ZENTIA_BRIDGE__' in window);
  }
  // about: addresses never reach the navigation check; the Host brought the frame back.
  expect(host!.output()).toMatch(/main frame left the app for "about:"/);
});

test('a second launch with a deep link resolves a waiting awaitDeepLink and leaves no listener', async () => {
  const page = await appPage(EVENTS_LOG);
  await runScriptInPage(page, desktopBundle());
  await page.evaluate(() => {
    (window as unknown as Record<string, unknown>).__wait = ZentiaDesktop.awaitDeepLink((u) => u.startsWith('zentia://auth/apple'), 60_000);
  });
  await expect.poll(deepLinkListeners).toBe(1);

  expect(await runHostToExit(user, ['zentia://settings/other'])).toBe(0);
  expect(await runHostToExit(user, ['zentia://auth/apple?state=x'])).toBe(0);
  expect(await page.evaluate(() => (window as unknown as Record<string, unknown>).__wait)).toBe('zentia://auth/apple?state=x');
  await expect.poll(deepLinkListeners).toBe(0);
});

test('a wait that runs out rejects with deep_link_timeout and leaves no listener', async () => {
  const page = await appPage(EVENTS_LOG);
  await runScriptInPage(page, desktopBundle());
  const outcome = await page.evaluate(() =>
    ZentiaDesktop.awaitDeepLink(() => true, 300).then(
      () => 'resolved',
      (e: Error) => e.message,
    ),
  );
  expect(outcome).toBe('deep_link_timeout');
  await expect.poll(deepLinkListeners).toBe(0);
});

test('downloads land in the download folder under a safe, numbered name', async () => {
  const downloads = path.join(user.home, 'Downloads');
  fs.mkdirSync(downloads, { recursive: true });
  fs.writeFileSync(path.join(downloads, 'report.csv'), 'old report');
  const homeBefore = fs.readdirSync(user.home).sort();

  const page = await appPage();
  const save = (name: string, text: string) =>
    page.evaluate(
      ([n, t]) => {
        const a = document.createElement('a');
        a.href = URL.createObjectURL(new Blob([t], { type: 'text/csv' }));
        a.download = n;
        document.body.appendChild(a);
        a.click();
        a.remove();
      },
      [name, text] as const,
    );
  const read = (name: string) => (fs.existsSync(path.join(downloads, name)) ? fs.readFileSync(path.join(downloads, name), 'utf8') : undefined);

  await save('report.csv', 'new report');
  await expect.poll(() => read('report (1).csv')).toBe('new report');
  expect(read('report.csv')).toBe('old report');

  await save('../../.bashrc\u0007\u202e.csv', 'hostile');
  // A download is written under a temporary name and renamed when complete: only the final name counts.
  const inProgress = (n: string) => /\.(cr)?download$/.test(n);
  const hostileName = async () => fs.readdirSync(downloads).find((n) => !inProgress(n) && read(n) === 'hostile');
  await expect.poll(hostileName).toBeTruthy();
  const name = (await hostileName())!;
  expect(name).not.toMatch(/^\.|[/\\\u0000-\u001f\u007f\u202e]/);
  // Nothing else is left behind once the rename is done, not even the temporary file.
  await expect
    .poll(() => fs.readdirSync(downloads).filter((n) => !/\.crdownload$/.test(n)).sort())
    .toEqual([name, 'report (1).csv', 'report.csv'].sort());
  expect(fs.existsSync(path.join(user.home, '.bashrc'))).toBe(false);
  expect(fs.readdirSync(user.home).sort()).toEqual(expect.arrayContaining(homeBefore));
  expect(fs.readdirSync(user.home).filter((n) => !homeBefore.includes(n) && !['.cache', '.local', '.config', 'run', '.pki'].includes(n))).toEqual([]);
});
