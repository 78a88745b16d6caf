// The three browser engines of this machine behind one small interface, and
// the page's addresses. Chromium and Firefox are driven by puppeteer-core
// (CDP and WebDriver BiDi); WebKitGTK, which neither speaks, through
// WebKitWebDriver and plain W3C WebDriver over HTTP (run under xvfb-run).
//
// A tab of any engine offers:
//   goto(url), evaluate(fn, ...args) (fn runs in the page), type(text) (keys
//   into the terminal, '\n' as Enter), paste(text) (text pasted into the
//   terminal at once, as one event), click(selector) (a real click),
//   keys(text) (keys to whatever has the focus, '\n' as Enter), drag(from,
//   to) (the mouse pressed at one point of the page's viewport, {x, y} in
//   CSS pixels, moved to the other in steps and let go), close(). An
//   error the page's scripts leave uncaught, and any breach of its
//   Content-Security-Policy, fail the test when the tab is closed.
/* global ClipboardEvent, DataTransfer, document, window */
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';

export const engines = (process.env.TOWERS_BROWSERS ?? 'chromium firefox webkit').split(/\s+/).filter(Boolean);

const chromiumArgs = [
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

// A desktop window, as a player at a computer has.
const desktop = { width: 1280, height: 720 };

// Debian's Chromium; its sandbox refuses to run as root.
export async function launchChromium() {
  const args = [...chromiumArgs];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    args,
    defaultViewport: desktop,
  });
}

// Debian's Firefox ESR, headless; as root it wants a HOME it may write.
// Its system's wish for reduced motion is a preference, set at launch
// (WebDriver BiDi emulates no media feature).
async function launchFirefox({ reducedMotion = false } = {}) {
  const home = mkdtempSync(join(tmpdir(), 'towers-firefox-'));
  const browser = await puppeteer.launch({
    browser: 'firefox',
    executablePath: process.env.FIREFOX ?? '/usr/bin/firefox-esr',
    headless: true,
    defaultViewport: desktop,
    env: { ...process.env, HOME: home },
    extraPrefsFirefox: reducedMotion ? { 'ui.prefersReducedMotion': 1 } : {},
  });
  browser.on('disconnected', () => rmSync(home, { recursive: true, force: true }));
  return browser;
}

// Text pasted into the terminal, as a browser delivers a paste: one event.
// Firefox gives a paste event made by a script an empty clipboard; there the
// event carries the text as a clipboard of its own.
function pasteIntoTerminal(text) {
  const data = new DataTransfer();
  data.setData('text/plain', text);
  const paste = new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true });
  if (paste.clipboardData?.getData('text/plain') !== text) Object.defineProperty(paste, 'clipboardData', { value: data });
  document.querySelector('.xterm-helper-textarea').dispatchEvent(paste);
}

// Every page tells of a breach of its policy on its console, where the
// tab hears it (the browsers' own reports of it go there too).
function reportViolations() {
  document.addEventListener('securitypolicyviolation', (event) =>
    console.error(`securitypolicyviolation: ${event.violatedDirective} ${event.blockedURI}`),
  );
}
const violation = /securitypolicyviolation|Content.Security.Policy/i;

// A tab begins as a new visitor's would: without the game, records and
// settings an earlier tab kept (the page resumes a kept game on a plain
// visit). Once a tab: its own reloads and later visits keep them. Each
// WebKit tab is a browser of its own, with storage of its own.
function forgetKept() {
  try {
    if (sessionStorage.getItem('towers-test-tab') !== null) return;
    sessionStorage.setItem('towers-test-tab', 'begun');
    for (const key of Object.keys(localStorage)) if (key.startsWith('towers:')) localStorage.removeItem(key);
  } catch {
    // A page that may keep nothing has nothing to forget.
  }
}

// A tab of a puppeteer browser; with `keepStorage`, one that finds what
// the tabs before it kept, as a player's second tab does.
async function puppeteerTab(page, { keepStorage = false } = {}) {
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.on('console', (message) => {
    if (violation.test(message.text())) errors.push(message.text());
  });
  await page.evaluateOnNewDocument(reportViolations);
  if (!keepStorage) await page.evaluateOnNewDocument(forgetKept);
  return {
    page,
    goto: (url) => page.goto(url),
    // The browser's own reload, of the address as it stands.
    reload: () => page.reload(),
    evaluate: (fn, ...args) => page.evaluate(fn, ...args),
    async paste(text) {
      await page.waitForSelector('.xterm-helper-textarea');
      await page.evaluate(pasteIntoTerminal, text);
    },
    click: (selector) => page.click(selector),
    async drag(from, to) {
      await page.mouse.move(from.x, from.y);
      await page.mouse.down();
      await page.mouse.move(to.x, to.y, { steps: 12 });
      await page.mouse.up();
    },
    async keys(text) {
      for (const part of text.split(/(\n)/)) {
        if (part === '\n') await page.keyboard.press('Enter');
        else if (part !== '') await page.keyboard.type(part);
      }
    },
    async type(text) {
      // The terminal starts a moment after the page (it is unpacked first).
      await page.waitForSelector('.xterm-helper-textarea');
      await page.focus('.xterm-helper-textarea');
      for (const line of text.split(/(\n)/)) {
        if (line === '\n') await page.keyboard.press('Enter');
        else if (line !== '') await page.keyboard.type(line);
      }
    },
    async close() {
      await page.close();
      if (errors.length > 0) throw new Error(`the page threw: ${errors.join('; ')}`);
    },
  };
}

async function freePort() {
  const server = createServer();
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  await new Promise((resolve) => server.close(resolve));
  return port;
}

const ELEMENT = 'element-6066-11e4-a52e-4f735466cecf';
const ENTER = '\uE007';

// WebKitGTK's MiniBrowser through WebKitWebDriver: one session is one tab.
async function launchWebKit() {
  const port = await freePort();
  const program = process.env.WEBKIT_DRIVER ?? 'WebKitWebDriver';
  const driver = spawn(program, [`--port=${port}`], { stdio: 'ignore' });
  let failed = null;
  driver.once('error', (error) => {
    failed = new Error(`${program} could not start (${error.code ?? error.message}): Debian's webkit2gtk-driver has it`);
  });
  driver.once('exit', (code, signal) => {
    failed ??= new Error(`${program} ended (${signal ?? `status ${code}`})`);
  });
  const base = `http://127.0.0.1:${port}`;
  // Every call has a deadline: a driver that hangs fails the run, with a sentence.
  async function call(method, path, body, seconds = 60) {
    if (failed) throw failed;
    let response;
    try {
      response = await fetch(base + path, {
        method,
        headers: { 'Content-Type': 'application/json' },
        body: body === undefined ? undefined : JSON.stringify(body),
        signal: AbortSignal.timeout(seconds * 1000),
      });
    } catch (error) {
      if (failed) throw failed;
      if (error.name === 'TimeoutError') throw new Error(`WebDriver ${method} ${path}: no answer in ${seconds} s`, { cause: error });
      throw error;
    }
    const { value } = await response.json();
    if (!response.ok) throw new Error(`WebDriver ${method} ${path}: ${value?.message ?? response.status}`);
    return value;
  }
  const deadline = Date.now() + 10000;
  for (;;) {
    try {
      await call('GET', '/status', undefined, 2);
      break;
    } catch (error) {
      if (failed || Date.now() > deadline) {
        driver.kill();
        throw failed ?? new Error(`${program} did not answer on port ${port} in ten seconds (${error.message})`);
      }
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  }
  const binary = process.env.MINIBROWSER ?? '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
  const sessions = [];
  return {
    async newTab() {
      const capabilities = {
        alwaysMatch: { browserName: 'MiniBrowser', 'webkitgtk:browserOptions': { binary, args: ['--automation'] } },
      };
      // On a loaded machine a MiniBrowser now and then never reports for
      // its session (seen once in a hundred or so); a second one does.
      const { sessionId } = await call('POST', '/session', { capabilities }, 30).catch((error) => {
        if (!/no answer/.test(error.message)) throw error;
        return call('POST', '/session', { capabilities });
      });
      sessions.push(sessionId);
      const session = (method, path, body) => call(method, `/session/${sessionId}${path}`, body);
      const evaluate = (fn, ...args) =>
        session('POST', '/execute/async', {
          script: `const done = arguments[arguments.length - 1];
            Promise.resolve((${fn}).apply(null, Array.from(arguments).slice(0, -1))).then(done);`,
          args,
        });
      // WebDriver tells of no page error: each page collects its own,
      // from the moment it is loaded, and each page's are read before the next.
      const errors = [];
      const collectErrors = () => {
        globalThis.pageErrors = [];
        window.addEventListener('error', (event) => globalThis.pageErrors.push(event.message));
        window.addEventListener('unhandledrejection', (event) => globalThis.pageErrors.push(String(event.reason)));
        document.addEventListener('securitypolicyviolation', (event) =>
          globalThis.pageErrors.push(`securitypolicyviolation: ${event.violatedDirective} ${event.blockedURI}`),
        );
      };
      const readErrors = async () => {
        errors.push(...((await evaluate(() => globalThis.pageErrors ?? []).catch(() => [])) ?? []));
      };
      return {
        async goto(url) {
          await readErrors();
          await session('POST', '/url', { url });
          await evaluate(collectErrors);
        },
        async reload() {
          await readErrors();
          await session('POST', '/refresh', {});
          await evaluate(collectErrors);
        },
        evaluate,
        async paste(text) {
          await evaluate(pasteIntoTerminal, text);
        },
        async click(selector) {
          const element = await session('POST', '/element', { using: 'css selector', value: selector });
          await session('POST', `/element/${element[ELEMENT]}/click`, {});
        },
        async drag(from, to) {
          const at = ({ x, y }, duration = 0) => ({ type: 'pointerMove', origin: 'viewport', x: Math.round(x), y: Math.round(y), duration });
          const actions = [at(from), { type: 'pointerDown', button: 0 }, at(to, 300), { type: 'pointerUp', button: 0 }];
          await session('POST', '/actions', { actions: [{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions }] });
        },
        async keys(text) {
          const keys = Array.from(text.replaceAll('\n', ENTER));
          const actions = keys.flatMap((value) => [
            { type: 'keyDown', value },
            { type: 'keyUp', value },
          ]);
          await session('POST', '/actions', { actions: [{ type: 'key', id: 'keyboard', actions }] });
        },
        async type(text) {
          const area = await session('POST', '/element', { using: 'css selector', value: '.xterm-helper-textarea' });
          await session('POST', `/element/${area[ELEMENT]}/value`, { text: text.replaceAll('\n', ENTER) });
        },
        async close() {
          await readErrors();
          await session('DELETE', '');
          sessions.splice(sessions.indexOf(sessionId), 1);
          if (errors.length > 0) throw new Error(`the page threw: ${errors.join('; ')}`);
        },
      };
    },
    async close() {
      for (const id of [...sessions]) await call('DELETE', `/session/${id}`).catch(() => {});
      driver.kill();
    },
  };
}

// An engine by name: newTab() and close(). `options` are Firefox's
// (launchFirefox).
export async function launch(engine, options = {}) {
  if (engine === 'webkit') return launchWebKit();
  const browser = engine === 'firefox' ? await launchFirefox(options) : await launchChromium();
  return {
    browser,
    newTab: async (options) => puppeteerTab(await browser.newPage(), options),
    close: () => browser.close(),
  };
}

// The page's address, from the script that serves it (test/browser.sh).
export function siteAddress() {
  const url = process.env.TOWERS_SITE_URL;
  if (!url) throw new Error('TOWERS_SITE_URL is not set: run the browser tests with web/test/browser.sh');
  return url;
}
